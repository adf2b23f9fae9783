// Writes RGB frames as PNG files.
#pragma once

#include <string>

// `rgb` holds height rows of width * 3 bytes, top row first. Returns false on failure.
bool writePng(const std::string& path, const unsigned char* rgb, int width, int height);
