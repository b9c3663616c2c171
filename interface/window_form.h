#pragma once

#include "interface/twips.h"

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

// The program's one window as data: each front-end draws these controls with its own toolkit.
// Texts are UTF-8.
namespace tarvelo {

struct FormWindow
{
    std::string_view objectName;
    std::string_view title; // also what a screen reader calls the window
    TwipsRect inside; // the inside (client) area's place on the screen and its size
};

inline constexpr FormWindow formWindow{"Form1", "Tarvelo", {2340, 1665, 2745, 1530}};

enum class ControlKind {
    pathBox, // a single-line editable box holding a card's path
    button,
    label,
    picture, // shown stretched to fill its place
};

// Path boxes and buttons take the keyboard focus; the label and the pictures never do.
constexpr bool takesFocus(ControlKind kind)
{
    return kind == ControlKind::pathBox || kind == ControlKind::button;
}

// The window's pictures: the files interface/pictures/image1.png and image2.png, which each
// front-end builds in, in this order (interface/CMakeLists.txt lists them).
enum class Picture { none = -1, vgsFigure, psemuEmblem };
inline constexpr int pictureCount = 2;

struct FormFont
{
    std::string_view family;
    double points;
    bool bold;
};

inline constexpr FormFont label1Font{"Arial", 9.75, true};

struct FormColour
{
    int red;
    int green;
    int blue;
};

// The label's ink. The label stands on the pictures' light grey ground, never on the window's:
// the theme's text colour (near-white in a dark theme) would not read there, so it has one of
// its own.
inline constexpr FormColour label1Ink{0, 0, 0};

struct FormControl
{
    std::string_view objectName;
    ControlKind kind;
    std::string_view text; // at start
    TwipsRect place; // inside the window
    std::string_view accessibleName;
    const FormFont *font = nullptr; // null: the toolkit's standard font
    const FormColour *ink = nullptr; // the text's colour; null: the theme's
    Picture picture = Picture::none;
};

// The tab order, which is also the stacking from the top: the path boxes and buttons above
// everything, below them Label1, then Image1, and lowest Image2. Where a box and its button
// overlap (one pixel) the order among them is the toolkit's own: the Win32 window stacks them
// as listed here, the Qt window in reading order.
// clang-format off
inline constexpr FormControl formControls[] = {
    {"Text1", ControlKind::pathBox, "Select Psemu Card>>", {600, 600, 1695, 375},
     "Psemu card path"},
    {"Command1", ControlKind::button, "?", {2280, 120, 375, 375}, "Browse for the VGS card"},
    {"Text2", ControlKind::pathBox, "Select VGS Card >>>>", {600, 120, 1695, 375},
     "VGS card path"},
    {"Command2", ControlKind::button, "?", {2280, 600, 375, 375}, "Browse for the Psemu card"},
    {"Command3", ControlKind::button, "Convert", {600, 1080, 975, 375},
     "Convert the VGS card to a Psemu card"},
    {"Command4", ControlKind::button, "Exit", {1560, 1080, 975, 375}, "Exit"},
    {"Label1", ControlKind::label, "2", {480, 360, 135, 255}, "to", &label1Font, &label1Ink},
    {"Image1", ControlKind::picture, "", {0, 0, 690, 615}, "VGS figure", nullptr, nullptr,
     Picture::vgsFigure},
    {"Image2", ControlKind::picture, "", {0, 600, 615, 495}, "Psemu emblem", nullptr, nullptr,
     Picture::psemuEmblem},
};
// clang-format on

inline constexpr std::size_t formControlCount = std::size(formControls);

// Where the control named `objectName` stands in formControls. A name that is not there does
// not compile.
consteval std::size_t formControlIndex(std::string_view objectName)
{
    for (std::size_t index = 0; index < formControlCount; ++index)
        if (formControls[index].objectName == objectName)
            return index;
    throw "no control of that name";
}

struct StartFocus
{
    std::string_view control;
    // Its whole text selected from the end back to the beginning: typing straight after start
    // replaces the prompt instead of running on into it, and the box still shows the
    // beginning of its text.
    bool textSelectedBackwards;
};

inline constexpr StartFocus startFocus{"Text1", true};

// The path boxes the cards' paths stand in: a browse for a card writes its choice there, and
// Convert reads both from there.
inline constexpr std::string_view vgsCardBox = "Text2";
inline constexpr std::string_view psemuCardBox = "Text1";

// What a button does when pressed. Each window runs each action with a handler of its own.
enum class ButtonAction {
    browseForVgsCard, // the file-open dialog for a VGS card, into the button's box
    browseForPsemuCard, // the file-open dialog for a Psemu card, into the button's box
    convert, // the card in vgsCardBox becomes the one at psemuCardBox's path
    exit,
};

struct FormButton
{
    std::string_view control;
    ButtonAction action;
    // For a browse: where in formControls the path box stands that the choice is written to.
    std::optional<std::size_t> box;
};

inline constexpr FormButton formButtons[] = {
        {"Command1", ButtonAction::browseForVgsCard, formControlIndex(vgsCardBox)},
        {"Command2", ButtonAction::browseForPsemuCard, formControlIndex(psemuCardBox)},
        {"Command3", ButtonAction::convert, std::nullopt},
        {"Command4", ButtonAction::exit, std::nullopt},
};

// The entry of the button named `objectName` in formButtons; null for a control that is no
// button.
constexpr const FormButton *formButtonOf(std::string_view objectName)
{
    for (const FormButton &button : formButtons)
        if (button.control == objectName)
            return &button;
    return nullptr;
}

// Each button of the form has one entry, no action is given to two buttons, a browse and only a
// browse has a box, and the boxes the windows take for path boxes are path boxes.
consteval bool formButtonsFitTheForm()
{
    // By indices, not addresses: GCC's sanitizers make an address comparison no constant.
    std::size_t buttons = 0;
    for (const FormControl &control : formControls) {
        std::size_t entries = 0;
        for (const FormButton &button : formButtons)
            entries += button.control == control.objectName ? 1 : 0;
        const bool isButton = control.kind == ControlKind::button;
        if (entries != (isButton ? 1 : 0))
            return false;
        buttons += entries;
    }
    for (std::size_t first = 0; first < std::size(formButtons); ++first) {
        const FormButton &button = formButtons[first];
        const bool browses = button.action == ButtonAction::browseForVgsCard
                || button.action == ButtonAction::browseForPsemuCard;
        if (browses != button.box.has_value()
            || (button.box && formControls[*button.box].kind != ControlKind::pathBox))
            return false;
        for (std::size_t second = first + 1; second < std::size(formButtons); ++second)
            if (button.action == formButtons[second].action)
                return false;
    }
    return buttons == std::size(formButtons)
            && formControls[formControlIndex(vgsCardBox)].kind == ControlKind::pathBox
            && formControls[formControlIndex(psemuCardBox)].kind == ControlKind::pathBox
            && formControls[formControlIndex(startFocus.control)].kind == ControlKind::pathBox;
}
static_assert(formButtonsFitTheForm());

} // namespace tarvelo
