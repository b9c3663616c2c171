#pragma once

#include "form/window_form.h"

#include <cstdint>

namespace tarvelo {

// A picture as 0xffRRGGBB pixels, row by row from the top, made from the artwork in
// form/pictures at build time (embed_pictures.cpp), so that no image has to be decoded at start.
struct PicturePixels
{
    int width;
    int height;
    const std::uint32_t *pixels;
};

// The window's pictures, by Picture.
extern const PicturePixels picturePixels[pictureCount];

} // namespace tarvelo
