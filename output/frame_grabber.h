// Reads the rendered frame back from the OpenGL back buffer, top row first.
#pragma once

#include <vector>

// Fills `rgb` with width * height * 3 bytes of the current back buffer.
void readBackBuffer(int width, int height, std::vector<unsigned char>& rgb);
