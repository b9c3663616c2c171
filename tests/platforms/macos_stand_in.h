#pragma once

// A stand-in for the two declarations of macOS's <stdio.h> that macos/no_replace_rename.cpp
// uses, so that other systems can check that file against the core's own headers. It is never
// linked into anything.
#include <cstdio>

extern "C" int renamex_np(const char *from, const char *to, unsigned int flags);
#define RENAME_EXCL 0x00000004
