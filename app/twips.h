#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tarvelo {

// The window is designed in twips: 1440 to the inch, 15 to a device-independent pixel.
inline constexpr int twipsPerPixel = 15;

constexpr int pixelsFromTwips(int twips)
{
    return twips / twipsPerPixel;
}

constexpr QRect rectFromTwips(int left, int top, int width, int height)
{
    return {pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width),
            pixelsFromTwips(height)};
}

} // namespace tarvelo
