#pragma once

#include "interface/window_form.h"

#include <cstdint>

namespace tarvelo {

// A picture as 0xAARRGGBB pixels (0xff: opaque), row by row from the top, made from the artwork in
// interface/pictures at build time (embed_pictures.cpp), so that no image has to be decoded at
// start.
struct PicturePixels
{
    int width;
    int height;
    const std::uint32_t *pixels;
};

// The program's icon, as the desktop shows it at 48 pixels, with transparent corners.
extern const PicturePixels programIconPixels;

// The window's pictures, by Picture: all opaque.
extern const PicturePixels picturePixels[pictureCount];

} // namespace tarvelo
