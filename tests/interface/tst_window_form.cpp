// The window's form as both front-ends draw it: twips become pixels edge by edge at any
// resolution, and the table holds together (names, tab order, stacking, neighbours).
#include "interface/twips.h"
#include "interface/window_form.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace tarvelo;

namespace {

constexpr int resolutions[] = {96, 120, 144, 192};

const FormControl &control(std::string_view name)
{
    const auto *found = std::find_if(std::begin(formControls), std::end(formControls),
                                     [name](const FormControl &c) { return c.objectName == name; });
    REQUIRE(found != std::end(formControls));
    return *found;
}

int right(const TwipsRect &rect)
{
    return rect.left + rect.width;
}

int bottom(const TwipsRect &rect)
{
    return rect.top + rect.height;
}

} // namespace

TEST_CASE("twips become the nearest pixel, halves away from zero")
{
    struct Case
    {
        int twips;
        int dpi;
        int pixels;
    };
    // clang-format off
    const Case cases[] = {
        {2340, 96, 156}, {7, 96, 0}, {8, 96, 1}, {-7, 96, 0}, {-8, 96, -1},
        {6, 120, 1}, {-6, 120, -1}, {5, 120, 0}, // 0.5, -0.5, 0.42
        {5, 144, 1}, {-5, 144, -1}, {4, 144, 0},
        {1665, 144, 167}, {3195, 144, 320}, // 166.5, 319.5
        {15, 192, 2}, {2340, 192, 312},
    };
    // clang-format on
    for (const Case &c : cases) {
        CAPTURE(c.twips);
        CAPTURE(c.dpi);
        CHECK(pixelsFromTwips(c.twips, c.dpi) == c.pixels);
    }
    // Label1's font height, 9.75 points: 195 twips.
    CHECK(pixelsFromPoints(label1Font.points, 96) == 13);
    CHECK(pixelsFromPoints(label1Font.points, 144) == 20); // 19.5
}

TEST_CASE("rectangles scale edge by edge: edges that touch keep touching")
{
    for (const int dpi : resolutions) {
        CAPTURE(dpi);
        // Touching at 10 twips, which is no whole pixel at 120 or 144 dpi: scaling each size on
        // its own would make them overlap or leave a gap there.
        const PixelRect first = pixelsFromTwips(TwipsRect{5, 5, 5, 5}, dpi);
        const PixelRect second = pixelsFromTwips(TwipsRect{10, 10, 5, 5}, dpi);
        CHECK(first.left + first.width == second.left);
        CHECK(first.top + first.height == second.top);

        // Every two edges of the form's controls keep their order (the form's neighbours
        // overlap by 15 twips: they still overlap) and stay within a pixel of their distance.
        struct Edge
        {
            int twips;
            int pixels;
        };
        std::vector<Edge> across;
        std::vector<Edge> down;
        for (const FormControl &c : formControls) {
            const PixelRect pixels = pixelsFromTwips(c.place, dpi);
            across.push_back({c.place.left, pixels.left});
            across.push_back({right(c.place), pixels.left + pixels.width});
            down.push_back({c.place.top, pixels.top});
            down.push_back({bottom(c.place), pixels.top + pixels.height});
        }
        for (const auto *edges : {&across, &down})
            for (const Edge &a : *edges)
                for (const Edge &b : *edges) {
                    CAPTURE(a.twips);
                    CAPTURE(b.twips);
                    CHECK((a.twips < b.twips) == (a.pixels < b.pixels));
                    CHECK((a.twips == b.twips) == (a.pixels == b.pixels));
                    CHECK(std::abs((b.pixels - a.pixels) * twipsPerInch - (b.twips - a.twips) * dpi)
                          < twipsPerInch);
                }
    }
}

// Where the form's values are whole pixels, rounding and cutting off agree.
TEST_CASE("at 96 dpi every place in the form is its twips divided by 15")
{
    std::vector<TwipsRect> places{formWindow.inside};
    for (const FormControl &c : formControls)
        places.push_back(c.place);
    for (const TwipsRect &place : places) {
        CAPTURE(place.left);
        CAPTURE(place.top);
        CHECK(pixelsFromTwips(place, standardDpi)
              == PixelRect{place.left / 15, place.top / 15, place.width / 15, place.height / 15});
    }
}

TEST_CASE("the form's controls: names, tab order, stacking and neighbours")
{
    std::set<std::string_view> names;
    std::vector<std::string> tabOrder;
    std::set<Picture> pictures;
    for (const FormControl &c : formControls) {
        CAPTURE(std::string(c.objectName));
        CHECK(names.insert(c.objectName).second);
        CHECK(!c.accessibleName.empty());
        CHECK((c.kind == ControlKind::picture) == (c.picture != Picture::none));
        if (c.kind == ControlKind::picture)
            CHECK(pictures.insert(c.picture).second);
        // Inside the window.
        CHECK(c.place.left >= 0);
        CHECK(c.place.top >= 0);
        CHECK(right(c.place) <= formWindow.inside.width);
        CHECK(bottom(c.place) <= formWindow.inside.height);
        if (takesFocus(c.kind))
            tabOrder.emplace_back(c.objectName);
    }
    CHECK(int(pictures.size()) == pictureCount);
    CHECK(tabOrder
          == std::vector<std::string>{"Text1", "Command1", "Text2", "Command2", "Command3",
                                      "Command4"});
    CHECK(control(startFocus.control).kind == ControlKind::pathBox);

    // Top of the stacking first: every control that takes the focus, then Label1, Image1, Image2.
    const auto firstDecoration
            = std::find_if(std::begin(formControls), std::end(formControls),
                           [](const FormControl &c) { return !takesFocus(c.kind); });
    CHECK(std::none_of(firstDecoration, std::end(formControls),
                       [](const FormControl &c) { return takesFocus(c.kind); }));
    std::vector<std::string> decoration;
    for (auto c = firstDecoration; c != std::end(formControls); ++c)
        decoration.emplace_back(c->objectName);
    CHECK(decoration == std::vector<std::string>{"Label1", "Image1", "Image2"});

    // Each box ends 15 twips past where its "?" begins, Convert past where Exit begins, and
    // Image1 15 twips below where Image2 begins.
    CHECK(right(control("Text2").place) - control("Command1").place.left == 15);
    CHECK(right(control("Text1").place) - control("Command2").place.left == 15);
    CHECK(right(control("Command3").place) - control("Command4").place.left == 15);
    CHECK(bottom(control("Image1").place) - control("Image2").place.top == 15);
}
