// Back-buffer read-back.
#include "output/frame_grabber.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace {

// Exchanges two rows through a small buffer on the stack: memcpy moves the bytes in wide
// chunks, where a byte-by-byte exchange cost as much as reading the frame back.
void swapRows(unsigned char* a, unsigned char* b, std::size_t bytes) {
  unsigned char chunk[4096];
  for (std::size_t done = 0; done < bytes; done += sizeof chunk) {
    const std::size_t n = std::min(sizeof chunk, bytes - done);
    std::memcpy(chunk, a + done, n);
    std::memcpy(a + done, b + done, n);
    std::memcpy(b + done, chunk, n);
  }
}

}  // namespace

void readBackBuffer(int width, int height, std::vector<unsigned char>& rgb) {
  const std::size_t row = std::size_t(width) * 3;
  rgb.resize(row * height);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  // OpenGL rows run bottom-up.
  for (int y = 0; y < height / 2; ++y) swapRows(&rgb[y * row], &rgb[(height - 1 - y) * row], row);
}
