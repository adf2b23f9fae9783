// Per-pixel colour operations: scale and offset in RGB or HSV, and inversion.
#include <cstdint>

#include "textures/texture_generator.h"
#include "textures/texture_ops.h"
#include "textures/texture_pixel_math.h"

namespace {

template <typename ChannelFn>
void perChannel(TextureGenerator& g, const float* p, ChannelFn fn) {
  const std::uint8_t* s = g.buffer(p[0]);
  std::uint8_t* d = g.buffer(p[1]);
  const std::int64_t k[3] = {truncToInt(p[2]), truncToInt(p[3]), truncToInt(p[4])};
  const std::size_t n = g.pixelCount() * 4;
  for (std::size_t i = 0; i < n; i += 4)
    for (int c = 0; c < 3; ++c) d[i + c] = fn(s[i + c], k[c]);
}

// Converts every pixel to HSV, lets `change` alter it, limits saturation to 0..1 and value to
// 0..255 and converts back. Runs of equal pixels reuse the previous answer.
template <typename HsvFn>
void perPixelHsv(TextureGenerator& g, const float* p, HsvFn change) {
  const std::uint8_t* s = g.buffer(p[0]);
  std::uint8_t* d = g.buffer(p[1]);
  const float k[3] = {float(truncToInt(p[2])), float(truncToInt(p[3])), float(truncToInt(p[4]))};
  const std::size_t n = g.pixelCount() * 4;
  std::uint32_t lastIn = 0xffffffffu, out = 0;  // no pixel's RGB is all ones in 32 bits
  for (std::size_t i = 0; i < n; i += 4) {
    const std::uint32_t in = s[i] | std::uint32_t(s[i + 1]) << 8 | std::uint32_t(s[i + 2]) << 16;
    if (in != lastIn) {
      lastIn = in;
      Hsv hsv = change(rgbToHsv(s[i], s[i + 1], s[i + 2]), k);
      hsv.s = hsv.s > 1.0f ? 1.0f : (hsv.s < 0.0f ? 0.0f : hsv.s);
      hsv.v = hsv.v > 255.0f ? 255.0f : (hsv.v < 0.0f ? 0.0f : hsv.v);
      out = hsvToRgbPacked(hsv.h, hsv.s, hsv.v);
    }
    for (int c = 0; c < 3; ++c) d[i + c] = std::uint8_t(out >> (8 * c));
  }
}

}  // namespace

void opRgbScale(TextureGenerator& g, const float* p) {
  perChannel(g, p, [](int v, std::int64_t k) { return clampByte(v * k); });
}

void opRgbOffset(TextureGenerator& g, const float* p) {
  perChannel(g, p, [](int v, std::int64_t k) { return clampByte(v + k); });
}

void opHsvScale(TextureGenerator& g, const float* p) {
  perPixelHsv(g, p, [](Hsv c, const float* k) { return Hsv{c.h * k[0], c.s * k[1], c.v * k[2]}; });
}

void opHsvOffset(TextureGenerator& g, const float* p) {
  perPixelHsv(g, p, [](Hsv c, const float* k) { return Hsv{c.h + k[0], c.s + k[1], c.v + k[2]}; });
}

void opInvert(TextureGenerator& g, const float* p) {
  const std::uint8_t* s = g.buffer(p[0]);
  std::uint8_t* d = g.buffer(p[1]);
  const std::size_t n = g.pixelCount() * 4;
  for (std::size_t i = 0; i < n; ++i) d[i] = std::uint8_t(~s[i]);
}
