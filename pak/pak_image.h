// The archive image embedded in the program by the build (generated from data/).
#pragma once

#include <cstddef>

extern "C" const unsigned char gdePakImage[];
extern "C" const std::size_t gdePakImageSize;
