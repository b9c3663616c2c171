// The Windows front-end's own rules that the window does not show directly: which files the
// dialog lists for a filter text, and how the design's twips become pixels at other resolutions.
#include "windows/common_file_open_dialog.h"
#include "windows/layout.h"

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

TEST_CASE("twips become pixels edge by edge, so neighbours keep their overlap")
{
    // At 96 dots per inch every design value is a whole number of pixels.
    CHECK(pixelsFromTwips(TwipsRect{2340, 1665, 2745, 1530}, 96).left == 156);
    // Text2 ends 15 twips past where Command1 begins: one pixel at 96 dpi, and at 120 and 144
    // dpi still an overlap, though 15 twips are not a whole number of pixels there.
    for (const int dpi : {96, 120, 144, 168, 192}) {
        CAPTURE(dpi);
        const PixelRect text2 = pixelsFromTwips(TwipsRect{600, 120, 1695, 375}, dpi);
        const PixelRect command1 = pixelsFromTwips(TwipsRect{2280, 120, 375, 375}, dpi);
        CHECK(text2.left + text2.width > command1.left);
        CHECK(text2.left + text2.width - command1.left <= (dpi + 95) / 96);
    }
    const PixelRect at144 = pixelsFromTwips(TwipsRect{2340, 1665, 2745, 1530}, 144);
    CHECK(at144.left == 234);
    CHECK(at144.top == 167); // 166.5 rounds up
    CHECK(at144.top + at144.height == 320); // 3195 twips: 319.5
    CHECK(labelFontHeight(96) == 13);
    CHECK(labelFontHeight(144) == 20); // 19.5
}
