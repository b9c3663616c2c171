#pragma once

#include <cstdint>

namespace tarvelo {

// A picture as 0xffRRGGBB pixels, row by row from the top, made from the artwork in
// app/resources at build time (embed_pictures.cpp), so that no image has to be decoded at start.
struct PicturePixels
{
    int width;
    int height;
    const std::uint32_t *pixels;
};

extern const PicturePixels vgsFigurePixels; // image1.png
extern const PicturePixels psemuEmblemPixels; // image2.png

} // namespace tarvelo
