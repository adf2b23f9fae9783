// Back-buffer read-back.
#include "capture/frame_grabber.h"

#include <GL/gl.h>

#include <algorithm>

// Fills `rgb` with width*height*3 bytes, top row first, which is the layout writePng and the frame
// consumers expect.
void readBackBuffer(int width, int height, std::vector<unsigned char>& rgb) {
  const std::size_t row = std::size_t(width) * 3;
  rgb.resize(row * height);
  glReadBuffer(GL_BACK);
  // Alignment 1 keeps rows packed: at width 161 a row is 483 bytes, which default alignment 4
  // would pad to 484.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  // OpenGL rows run bottom-up.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgb.begin() + std::ptrdiff_t(y * row), rgb.begin() + std::ptrdiff_t((y + 1) * row),
                     rgb.begin() + std::ptrdiff_t((height - 1 - y) * row));
}
