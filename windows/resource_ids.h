#pragma once

// Ids of the program's own resources, shared by the resource script and the code.
// The lowest icon id is the one Explorer shows for the file.
#define TARVELO_PROGRAM_ICON 1
#define TARVELO_IMAGE1_BITMAP 101
#define TARVELO_IMAGE2_BITMAP 102
