// Compiles the readable texture source to the 22020-byte description file the engine reads.
//
// Source format (one statement per line; "#" or "//" starts a comment; blank lines are ignored):
//   page N                      the following operations go to page N (0 to 4, each page once)
//   OPERATION name=value ...    one operation of the current page, parameters by name in any
//                               order; a parameter left out takes its default
// Operation and parameter names are those of the engine's operation table (textures/
// texture_operations.cpp), for example:
//   page 0
//     fractal buffer=0 step=64 seed=7 amplitude=256 persistence=119 octaves=8
//   page 4
//     fill buffer=4
//     sum a=4 b=0 to=4 wa=1 wb=1
// Every operation is checked against the limits of a 256 x 256 texture.
#pragma once

#include <string>
#include <vector>

#include "tools/error_list.h"

CompileResult compileTextureSource(const std::string& source, const std::string& fileName);

// Reads a description for the tools: a source ("*.txt") is compiled, anything else is taken as
// the compiled image. Returns false with `errors` filled when it cannot be had.
bool loadTextureDescription(const std::string& path, std::vector<unsigned char>& bytes,
                            std::vector<std::string>& errors);
