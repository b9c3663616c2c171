#pragma once

// Ids of the program's own resources, shared by the resource script and the code.
#define TARVELO_IMAGE1_BITMAP 101
#define TARVELO_IMAGE2_BITMAP 102
