#pragma once

#include <windows.h>

namespace tarvelo {

// Makes `box` take files dropped on it from Explorer: the box's text becomes the path of the
// first file, as a browse would set it. The box keeps this until it is destroyed.
void acceptDroppedFile(HWND box);

} // namespace tarvelo
