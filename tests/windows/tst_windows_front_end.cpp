// The Windows front-end's own rules that the window does not show directly: which files the
// dialog lists for a filter text.
#include "windows/common_file_open_dialog.h"

#include <doctest/doctest.h>

#include <string>

using namespace tarvelo;

TEST_CASE("the dialog lists files by the filter text's wildcard words")
{
    struct Case
    {
        std::wstring filterText;
        std::wstring patterns;
    };
    const Case cases[] = {
            {L"*.mem [VGS MemoryCard File]", L"*.mem"},
            {L"*.mcr [Psemu MemoryCard File]", L"*.mcr"},
            {L"cards *.mem  card?.mcr", L"*.mem;card?.mcr"},
            {L"VGS MemoryCard File", L"*"},
            {L"", L"*"},
    };
    for (const Case &c : cases) {
        CAPTURE(std::string(c.filterText.begin(), c.filterText.end()));
        CHECK(patternsOf(c.filterText) == c.patterns);
    }
}
