#pragma once

namespace tarvelo {

// A place and size in twips: 1440 to the inch, 15 to the pixel at 96 dots per inch.
struct TwipsRect
{
    int left;
    int top;
    int width;
    int height;
};

// A place and size in pixels of the screen.
struct PixelRect
{
    int left;
    int top;
    int width;
    int height;
};

inline constexpr int twipsPerInch = 1440;

// Rounds to the nearest pixel, halves away from zero, as MulDiv does.
constexpr int pixelsFromTwips(int twips, int dpi)
{
    const long long scaled = static_cast<long long>(twips) * dpi;
    const long long half = twipsPerInch / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / twipsPerInch
                                        : -((-scaled + half) / twipsPerInch));
}

// Scales the edges rather than the size, so that neighbours that touch or overlap by a given
// number of twips keep doing so at every scale.
constexpr PixelRect pixelsFromTwips(const TwipsRect &rect, int dpi)
{
    const int left = pixelsFromTwips(rect.left, dpi);
    const int top = pixelsFromTwips(rect.top, dpi);
    return {left, top, pixelsFromTwips(rect.left + rect.width, dpi) - left,
            pixelsFromTwips(rect.top + rect.height, dpi) - top};
}

// Where the window's inside area stands on the screen, and its size.
inline constexpr TwipsRect windowInside{2340, 1665, 2745, 1530};

// Label1's font: "Arial" 9.75 pt, bold, as a height in pixels at `dpi` (72 points to the inch).
constexpr int labelFontHeight(int dpi)
{
    return (975 * dpi + 3600) / 7200;
}

} // namespace tarvelo
