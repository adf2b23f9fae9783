// Geometric remaps: mirror blending, displacement, jitter, shift and the polar (tunnel)
// mapping. Each reads a scratch copy of its source, so source and destination may coincide.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "textures/texture_generator.h"
#include "textures/texture_ops.h"
#include "textures/texture_pixel_math.h"

namespace {

std::size_t pixelOffset(const TextureGenerator& g, std::uint32_t x, std::uint32_t y) {
  return (std::size_t(y & g.maskY()) * g.width() + (x & g.maskX())) * 4;
}

// fmod(v, 1): exact as v - trunc(v), and much cheaper.
float fraction(float v) { return std::isfinite(v) ? v - std::trunc(v) : std::fmod(v, 1.0f); }

// Samples scratch at a float position: corners at the truncated coordinates and the next
// ones, fractions from fmod (negative left of zero, as the weights are symmetric).
void sampleAt(const TextureGenerator& g, const std::uint8_t* s, float u, float v, std::uint8_t* out) {
  cosineSample(s, g.width(), g.maskX(), g.maskY(), truncToInt(u), truncToInt(v), fraction(u),
               fraction(v), out);
}

}  // namespace

void opMirrorBlend(TextureGenerator& g, const float* p) {
  const std::uint8_t* s = g.copyToScratch(p[0]);
  std::uint8_t* d = g.buffer(p[1]);
  const int w = g.width(), h = g.height();
  const std::int64_t r0 = std::int64_t(w / 2) - truncToInt(p[2]);
  const std::int64_t denominator = std::int64_t(h / 2) * (w / 2) - r0 * r0;
  const float k = denominator == 0 ? 75000.0f : 0.75f / float(denominator);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::int64_t dx = x - w / 2, dy = y - h / 2;
      const std::int64_t q = dx * dx + dy * dy - r0 * r0;
      if (q <= 0) continue;
      const float t = k * float(q);
      const float a = t <= 0.75f ? 1.0f - t : 0.25f;
      const float b = t <= 0.75f ? t * 0.33333334f : 0.25f;
      const std::uint8_t* self = s + pixelOffset(g, x, y);
      const std::uint8_t* mx = s + pixelOffset(g, w - 1 - x, y);
      const std::uint8_t* my = s + pixelOffset(g, x, h - 1 - y);
      const std::uint8_t* mxy = s + pixelOffset(g, w - 1 - x, h - 1 - y);
      std::uint8_t* out = d + pixelOffset(g, x, y);
      for (int c = 0; c < 3; ++c)
        out[c] = clampByte(double(float(mx[c] + my[c] + mxy[c]) * b + float(self[c]) * a));
    }
}

void opDisplacement(TextureGenerator& g, const float* p) {
  const std::uint8_t* s = g.copyToScratch(p[0]);
  const std::uint8_t* map = g.buffer(p[1]);
  std::uint8_t* d = g.buffer(p[2]);
  const float sx = p[3], sy = p[4];
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x) {
      const std::size_t at = pixelOffset(g, x, y);
      const std::uint8_t* m = map + at;
      const float amount = float(m[0] > m[1] ? (m[0] > m[2] ? m[0] : m[2]) : (m[1] > m[2] ? m[1] : m[2]));
      sampleAt(g, s, float(x) + sx * amount, float(y) + sy * amount, d + at);
    }
}

void opJitter(TextureGenerator& g, const float* p) {
  const std::uint8_t* s = g.copyToScratch(p[0]);
  std::uint8_t* d = g.buffer(p[1]);
  g.setRandomState(std::uint32_t(truncToInt(p[2])));
  const int n = std::uint8_t(16 - truncToInt(p[3]));
  const int shift = n > 31 ? 31 : n;  // a longer shift leaves only the sign, as 31 does
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x) {
      const int dx = (g.random() - 32767) >> shift;
      const int dy = (g.random() - 32767) >> shift;
      std::memcpy(d + pixelOffset(g, x, y) , s + pixelOffset(g, x + dx, y + dy), 4);
    }
}

void opShift(TextureGenerator& g, const float* p) {
  const std::uint8_t* s = g.copyToScratch(p[0]);
  std::uint8_t* d = g.buffer(p[1]);
  const std::uint32_t ox = std::uint32_t(truncToInt(p[2])), oy = std::uint32_t(truncToInt(p[3]));
  const int w = g.width();
  for (int y = 0; y < g.height(); ++y) {
    const std::uint8_t* src = s + pixelOffset(g, 0, y + oy);
    std::uint8_t* out = d + std::size_t(y) * w * 4;
    for (int x = 0; x < w; ++x) std::memcpy(out + x * 4, src + ((x + ox) & g.maskX()) * 4, 4);
  }
}

void opPolarMapping(TextureGenerator& g, const float* p) {
  const std::uint8_t* s = g.copyToScratch(p[0]);
  std::uint8_t* d = g.buffer(p[1]);
  const float f = p[2];
  const int w = g.width(), h = g.height();
  // atan(cy / cx) and its cosine for |cx|, |cy|: both are exactly symmetric, so one quadrant
  // of the angle table serves all four
  const int qw = w / 2 + 1, qh = h / 2 + 1;
  std::vector<float> angle(std::size_t(qw) * qh), cosine(angle.size());
  for (int j = 0; j < qh; ++j)
    for (int i = 1; i < qw; ++i) {
      const float a = std::atan(float(j) / float(i));
      angle[std::size_t(j) * qw + i] = a;
      cosine[std::size_t(j) * qw + i] = std::cos(a);
    }
  const bool halves = (w & 1) == 0 && (h & 1) == 0;
  for (int y = 0; y < h; ++y) {
    const float cy = float(y) - float(h) * 0.5f;
    float u = 0.0f, v = 0.0f;
    for (int x = 0; x < w; ++x) {
      const float cx = float(x) - float(w) * 0.5f;
      if (cx != 0.0f) {  // on the centre column the previous pixel's sample point is kept
        float a, cosA;
        if (halves) {
          const std::size_t at = std::size_t(std::fabs(cy)) * qw + std::size_t(std::fabs(cx));
          a = (cx < 0.0f) != (cy < 0.0f) ? -angle[at] : angle[at];
          cosA = cosine[at];
        } else {
          a = std::atan(cy / cx);
          cosA = std::cos(a);
        }
        u = a * float(w) * 0.15915494f + (cx > 0.0f ? float(w / 2) : 0.0f);
        v = std::fabs(cosA * f / cx);
      }
      const int u0 = truncToInt(u), v0 = truncToInt(v);
      cosineSample(s, w, g.maskX(), g.maskY(), u0, v0, u - float(u0), v - float(v0),
                   d + pixelOffset(g, x, y));
    }
  }
}
