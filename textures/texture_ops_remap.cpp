// Geometric remaps: mirror blending, displacement, jitter, shift and the polar (tunnel)
// mapping. Each reads a scratch copy of its source, so source and destination may coincide.
#include <algorithm>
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

// A sample coordinate's corner (truncated, saturating) and its fraction fmod(v, 1); within
// the int range the fraction is exactly v - trunc(v).
struct Split {
  int corner;
  float fraction;
};
// Positions beyond the int range (only hostile data gets there) are kept off the inlined path.
[[gnu::noinline]] Split splitHuge(float v) {
  return {truncToInt(v), std::isfinite(v) ? 0.0f : std::fmod(v, 1.0f)};
}

inline Split split(float v) {
  if (!(std::fabs(v) < 2147483648.0f)) return splitHuge(v);
  const int i = int(v);
  return {i, v - float(i)};
}

// Where the polar mapping samples, as far as that depends on the size alone: per pixel the
// corner column and its weight, and the key of the (angle cosine, distance) pair from which the
// row follows once the radial scale is known. Built once per size and kept.
struct PolarGeometry {
  int width = 0, height = 0;
  std::vector<int> u0;
  std::vector<float> wx;
  std::vector<std::uint32_t> key;
  std::vector<float> cosA, cx;  // per key
};

void buildPolarGeometry(PolarGeometry& geo, int w, int h) {
  geo.width = w;
  geo.height = h;
  geo.u0.assign(std::size_t(w) * h, 0);
  geo.wx.assign(geo.u0.size(), cosineWeight(0.0f));
  geo.key.assign(geo.u0.size(), 0);
  geo.cosA.clear();
  geo.cx.clear();
  // atan(cy / cx) and its cosine for |cx|, |cy|: both are exactly symmetric, so one quadrant
  // of the angle table serves all four, and the row depends on |cx|, |cy| alone
  const bool halves = (w & 1) == 0 && (h & 1) == 0;
  const int qw = w / 2 + 1, qh = h / 2 + 1;
  std::vector<float> angle;
  if (halves) {
    angle.assign(std::size_t(qw) * qh, 0.0f);
    geo.cosA.assign(angle.size(), 0.0f);
    geo.cx.assign(angle.size(), 1.0f);
    for (int j = 0; j < qh; ++j)
      for (int i = 1; i < qw; ++i) {
        const std::size_t at = std::size_t(j) * qw + i;
        angle[at] = std::atan(float(j) / float(i));
        geo.cosA[at] = std::cos(angle[at]);
        geo.cx[at] = float(i);
      }
  }
  for (int y = 0; y < h; ++y) {
    const float cy = float(y) - float(h) * 0.5f;
    for (int x = 0; x < w; ++x) {
      const std::size_t p = std::size_t(y) * w + x;
      const float cx = float(x) - float(w) * 0.5f;
      if (cx == 0.0f) {  // on the centre column the previous pixel's sample point is kept
        if (x > 0) {
          geo.u0[p] = geo.u0[p - 1];
          geo.wx[p] = geo.wx[p - 1];
          geo.key[p] = geo.key[p - 1];
        }
        continue;
      }
      float a;
      if (halves) {
        const std::size_t at = std::size_t(std::fabs(cy)) * qw + std::size_t(std::fabs(cx));
        a = (cx < 0.0f) != (cy < 0.0f) ? -angle[at] : angle[at];
        geo.key[p] = std::uint32_t(at);
      } else {
        a = std::atan(cy / cx);
        geo.key[p] = std::uint32_t(geo.cosA.size());
        geo.cosA.push_back(std::cos(a));
        geo.cx.push_back(cx);
      }
      const float u = a * float(w) * 0.15915494f + (cx > 0.0f ? float(w / 2) : 0.0f);
      geo.u0[p] = truncToInt(u);
      geo.wx[p] = cosineWeight(u - float(geo.u0[p]));
    }
  }
}

const PolarGeometry& polarGeometry(int w, int h) {
  static PolarGeometry geo;
  if (geo.width != w || geo.height != h) buildPolarGeometry(geo, w, h);
  return geo;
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
  float offsetX[256], offsetY[256];
  for (int m = 0; m < 256; ++m) {
    offsetX[m] = p[3] * float(m);
    offsetY[m] = p[4] * float(m);
  }
  CosineWeightMemo weightX, weightY;
  const int w = g.width();
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t at = (std::size_t(y) * w + x) * 4;
      const std::uint8_t* m = map + at;
      const int amount = std::max(std::max(int(m[0]), int(m[1])), int(m[2]));
      const Split u = split(float(x) + offsetX[amount]), v = split(float(y) + offsetY[amount]);
      cosineSampleWeighted(s, w, g.maskX(), g.maskY(), u.corner, v.corner, weightX(u.fraction),
                           weightY(v.fraction), d + at);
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
  const PolarGeometry& geo = polarGeometry(w, h);
  // v = |cos(a) f / cx|, the inverse distance, for every key
  std::vector<int> v0(geo.cosA.size());
  std::vector<float> wy(geo.cosA.size());
  for (std::size_t k = 0; k < v0.size(); ++k) {
    const float v = std::fabs(geo.cosA[k] * f / geo.cx[k]);
    v0[k] = truncToInt(v);
    wy[k] = cosineWeight(v - float(v0[k]));
  }
  for (std::size_t i = 0; i < geo.u0.size(); ++i) {
    const std::uint32_t k = geo.key[i];
    cosineSampleWeighted(s, w, g.maskX(), g.maskY(), geo.u0[i], v0[k], geo.wx[i], wy[k], d + i * 4);
  }
}
