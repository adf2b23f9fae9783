// Operations that combine two buffers: weighted sum, product and random pick.
#include <cstdint>
#include <cstring>

#include "textures/texture_generator.h"
#include "textures/texture_ops.h"
#include "textures/texture_pixel_math.h"

void opWeightedSum(TextureGenerator& g, const float* p) {
  const std::uint8_t* a = g.buffer(p[0]);
  const std::uint8_t* b = g.buffer(p[1]);
  std::uint8_t* d = g.buffer(p[2]);
  // Weights are truncated to integers and each channel sum is clamped, so 200 * 1 + 100 * 1 = 300
  // gives 255. The alpha byte of d stays as it was.
  const std::int64_t wa = truncToInt(p[3]), wb = truncToInt(p[4]);
  const std::size_t n = g.pixelCount() * 4;
  for (std::size_t k = 0; k < n; k += 4)
    for (int c = 0; c < 3; ++c) d[k + c] = clampByte(a[k + c] * wa + b[k + c] * wb);
}

void opProduct(TextureGenerator& g, const float* p) {
  const std::uint8_t* a = g.buffer(p[0]);
  const std::uint8_t* b = g.buffer(p[1]);
  std::uint8_t* d = g.buffer(p[2]);
  // the factors and the 1/255 are folded into one scale; the byte product stays an integer
  const double scale = double(truncToInt(p[4])) * double(truncToInt(p[3]));
  const std::size_t n = g.pixelCount() * 4;
  // With factors 1 and 1, 255 and 255 give 255, and 128 and 128 give about 64.
  for (std::size_t k = 0; k < n; k += 4)
    for (int c = 0; c < 3; ++c)
      d[k + c] = clampByte(double(a[k + c] * b[k + c]) * scale * 0.003921569);
}

void opRandomPick(TextureGenerator& g, const float* p) {
  const std::uint8_t* a = g.buffer(p[0]);
  const std::uint8_t* b = g.buffer(p[1]);
  std::uint8_t* d = g.buffer(p[2]);
  const std::size_t n = g.pixelCount() * 4;
  // One random draw per pixel chooses a or b. All four bytes, alpha included, are copied, and
  // memmove keeps this correct when d is a or b.
  for (std::size_t k = 0; k < n; k += 4) std::memmove(d + k, (g.random() & 1) ? a + k : b + k, 4);
}
