#pragma once

// Ids of the program's own resources, shared by the resource script and the code.
// The lowest icon id is the one Explorer shows for the file.
#define TARVELO_PROGRAM_ICON 1
// The window's pictures, one id after the other in the order of the form's Picture.
#define TARVELO_FIRST_PICTURE_BITMAP 101
