// The game's icon at 128 pixels as PNG bytes, drawn from dist/scooptoss.svg and compiled in by
// the build: the desktop window shows it.
#pragma once

#include <cstddef>

extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;
