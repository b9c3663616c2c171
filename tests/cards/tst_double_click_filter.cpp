#include "cards/double_click_filter.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace tarvelo;
using namespace std::chrono_literals;

// Presses of Convert in order, each at a time and converting the card or failing unless the
// filter ignores it; and which of them the filter ignores. The double-click time is 500 ms.
TEST_CASE("only the second click of a double-click that converted the card is ignored")
{
    struct Press
    {
        long long time;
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
            {"a third click", {{0, true, false}, {100, false, true}, {200, false, false}}},
            {"a time before the first (a clock that wrapped)",
             {{1000, true, false}, {10, false, false}}},
            {"each conversion counts from its own press",
             {{0, true, false}, {1000, true, false}, {1200, false, true}}},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        DoubleClickFilter filter(500ms);
        for (const Press &press : c.presses) {
            CAPTURE(press.time);
            const std::chrono::milliseconds time(press.time);
            const bool ignored = filter.ignores(time);
            CHECK(ignored == press.ignored);
            if (!ignored && press.converts)
                filter.converted(time);
        }
    }
}
