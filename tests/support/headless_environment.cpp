// Every test program runs headless: SDL's offscreen video driver and its dummy audio driver,
// unless whoever runs the test chose others. Set before main, so before any test opens SDL.
#include <cstdlib>

namespace {

const bool headless = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();

}  // namespace
