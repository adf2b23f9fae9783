// An OpenGL context for fuzz targets that draw: a hidden window on SDL's offscreen driver
// (Mesa, no display needed), made once.
#pragma once

#include <cstdlib>

#include "app/gl_window.h"

inline void openOffscreenContext(int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  GLWindow::createHidden(width, height);
}
