// Pixel arithmetic shared by the texture operations.
#include "textures/texture_pixel_math.h"

#include <algorithm>
#include <cmath>

int isqrt255(int n) {
  if (n >= 65025) return 255;
  if (n <= 0) return 0;
  int r = int(std::sqrt(double(n)));
  while (r * r >= n) --r;
  while ((r + 1) * (r + 1) < n) ++r;
  return r;
}

float cosineWeight(float f) { return (1.0f - std::cos(f * 3.1415927f)) * 0.5f; }

CosineWeightMemo::CosineWeightMemo()
    : entries_(std::size_t(1) << kBits, Entry{0, cosineWeight(0.0f)}) {}

Hsv rgbToHsv(int r, int g, int b) {
  const int hi = std::max(r, std::max(g, b));
  const int lo = std::min(r, std::min(g, b));
  Hsv out{-1.0f, hi == 0 ? 0.0f : float(hi - lo) / float(hi), float(hi)};
  if (out.s == 0.0f) return out;
  const float d = float(hi - lo);
  float h;
  if (r == hi)
    h = float(g - b) / d;
  else if (g == hi)
    h = 2.0f + float(b - r) / d;
  else
    h = 4.0f + float(r - g) / d;
  h *= 60.0f;
  if (h < 0.0f) h += 360.0f;
  if (h >= 360.0f) h -= 360.0f;
  out.h = h;
  return out;
}

void hsvToRgb(Hsv hsv, std::uint8_t* out) {
  const float v = hsv.v;
  if (hsv.s == 0.0f) {
    out[0] = out[1] = out[2] = clampByte(double(v));
    return;
  }
  float hue = hsv.h;
  if (hue < 0.0f || hue >= 360.0f) hue = std::fmod(hue, 360.0f);
  if (hue < 0.0f) hue += 360.0f;
  const float h = hue * 0.016666668f;
  const int i = int(h) % 6;  // a hue rounded up to 360 is red again
  const float f = h - std::trunc(h);  // fmod(h, 1), exactly
  const float p = v * (1.0f - hsv.s);
  const float q = v * (1.0f - hsv.s * f);
  const float t = v * (1.0f - hsv.s * (1.0f - f));
  const float table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  for (int c = 0; c < 3; ++c) out[c] = clampByte(double(table[i][c]));
}

void alphaFromMask(std::uint8_t* pixels, const std::uint8_t* mask, std::size_t pixelCount) {
  for (std::size_t i = 0; i < pixelCount; ++i) {
    const std::uint8_t* m = mask + i * 4;
    pixels[i * 4 + 3] = std::uint8_t((m[0] + m[1] + m[2]) / 3);
  }
}
