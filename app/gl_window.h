// Creating and tearing down the one window through the platform layer, for the programs. Its
// OpenGL side (quit flag, viewport, initial state) is render/gl_window.h.
#pragma once

#include "render/gl_window.h"

namespace GLWindow {

void create(int width, int height, int bits, int refresh, bool fullScreen);
void createHidden(int width, int height);
// Handles at most one pending window message; a quit message sets the quit flag.
void handleOneMessage();
void swap();
void destroy();

}  // namespace GLWindow
