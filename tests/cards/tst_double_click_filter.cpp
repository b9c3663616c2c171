#include "cards/double_click_filter.h"

#include <doctest/doctest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tarvelo;
using namespace std::chrono_literals;

// Presses of Convert in order, each at a time (or with none) and converting the card or failing
// unless the filter ignores it; and which of them the filter ignores. The double-click time is
// 500 ms.
TEST_CASE("every press within the double-click time of the one before a conversion is ignored")
{
    struct Press
    {
        std::optional<long long> time;
        bool converts;
        bool ignored;
    };
    struct Case
    {
        std::string name;
        std::vector<Press> presses;
    };
    const Case cases[] = {
            {"a second click within the time", {{0, true, false}, {300, false, true}}},
            {"a second click at the end of the time", {{0, true, false}, {500, false, true}}},
            {"a press later than the time", {{0, true, false}, {501, false, false}}},
            {"a second click after a failure", {{0, false, false}, {100, false, false}}},
            {"a burst of four clicks",
             {{0, true, false}, {70, false, true}, {140, false, true}, {210, false, true}}},
            // Each click is near the one before it, though the last is far from the first.
            {"a burst longer than the time",
             {{0, true, false}, {400, false, true}, {800, false, true}, {1200, false, true}}},
            {"a press after a burst has ended",
             {{0, true, false}, {100, false, true}, {700, false, false}}},
            {"a time before the one before (a clock that wrapped)",
             {{1000, true, false}, {10, false, false}}},
            {"each conversion counts from its own press",
             {{0, true, false}, {1000, true, false}, {1200, false, true}}},
            {"a press without an event time",
             {{0, true, false}, {std::nullopt, false, false}, {100, false, false}}},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        DoubleClickFilter filter(500ms);
        for (const Press &press : c.presses) {
            CAPTURE(press.time.value_or(-1));
            const auto time = press.time
                    ? std::make_optional(std::chrono::milliseconds(*press.time))
                    : std::nullopt;
            const bool ignored = filter.ignores(time);
            CHECK(ignored == press.ignored);
            if (!ignored && press.converts)
                filter.converted();
        }
    }
}
