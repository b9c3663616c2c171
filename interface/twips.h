#pragma once

#include <cmath>

namespace tarvelo {

// A place and size in twips: 1440 to the inch, 15 to the pixel at 96 dots per inch.
struct TwipsRect
{
    int left;
    int top;
    int width;
    int height;
};

// A place and size in pixels of a screen.
struct PixelRect
{
    int left;
    int top;
    int width;
    int height;

    friend constexpr bool operator==(const PixelRect &, const PixelRect &) = default;
};

inline constexpr int twipsPerInch = 1440;
inline constexpr int twipsPerPoint = 20;
// The resolution of a device-independent pixel, at which 15 twips make one pixel.
inline constexpr int standardDpi = 96;

// Rounds to the nearest pixel at `dpi` dots per inch, halves away from zero, as MulDiv does.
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

// A font's size in points (72 to the inch) as a height in pixels at `dpi`, by the same rule.
inline int pixelsFromPoints(double points, int dpi)
{
    return pixelsFromTwips(static_cast<int>(std::lround(points * twipsPerPoint)), dpi);
}

} // namespace tarvelo
