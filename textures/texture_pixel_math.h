// Pixel arithmetic shared by the texture generator's operations and tools: clamping to a byte,
// safe float-to-int truncation, the 255-limited integer square root, cosine interpolation,
// RGB/HSV conversion and the mask alpha rule.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/float_convert.h"

// v limited to 0..255 (NaN to 0). Written as selects, which become min and max instructions
// instead of branches that mispredict on noisy data and keep loops from vectorising.
inline float limitToByteRange(float v) {
  const float low = v > 0.0f ? v : 0.0f;
  return low < 255.0f ? low : 255.0f;
}

// 255 or more -> 255, 0 or less -> 0 (NaN too), otherwise truncated toward zero.
inline std::uint8_t clampByte(float v) { return std::uint8_t(int(limitToByteRange(v))); }
inline std::uint8_t clampByte(double v) {
  const double low = v > 0.0 ? v : 0.0;
  return std::uint8_t(int(low < 255.0 ? low : 255.0));
}
inline std::uint8_t clampByte(std::int64_t v) {
  const std::int64_t low = v > 0 ? v : 0;
  return std::uint8_t(low < 255 ? low : 255);
}

// isqrt255(n) for n from 0 to 65024.
extern const std::array<std::uint8_t, 65025> kIsqrt255Table;

// 255 for n >= 65025, else the largest r with r * r < n (exact squares give one less).
inline int isqrt255(int n) {
  if (n >= 65025) return 255;
  if (n <= 0) return 0;
  return kIsqrt255Table[std::size_t(n)];
}

// The weight of the far corner at fraction f: (1 - cos(f * pi)) / 2.
float cosineWeight(float f);

// cosineWeight remembered by the bits of its argument. The remaps ask for far fewer distinct
// fractions than they have pixels, and the cosine is the dearest step of a sample.
class CosineWeightMemo {
 public:
  CosineWeightMemo();
  float operator()(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    Entry& e = entries_[(bits * 2654435761u) >> (32 - kBits)];
    if (e.bits != bits) e = Entry{bits, cosineWeight(f)};
    return e.weight;
  }

 private:
  static constexpr int kBits = 13;
  struct Entry {
    std::uint32_t bits;
    float weight;
  };
  std::vector<Entry> entries_;
};

// 0.0f to 255.0f by byte value.
inline constexpr std::array<float, 256> kByteAsFloat = [] {
  std::array<float, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = float(i);
  return t;
}();

// R, G, B of the cosine interpolation of four RGBA corner pixels (c01 is x + 1, c10 is y + 1)
// with far-corner weights wx and wy, truncated; A of `out` is left alone.
inline void cosineBlend(const std::uint8_t* c00, const std::uint8_t* c01, const std::uint8_t* c10,
                        const std::uint8_t* c11, float wx, float wy, std::uint8_t* out) {
  const float w00 = (1.0f - wx) * (1.0f - wy);
  const float w01 = wx * (1.0f - wy);
  const float w10 = (1.0f - wx) * wy;
  const float w11 = wx * wy;
  const float* f = kByteAsFloat.data();  // a load is cheaper than a conversion
  for (int c = 0; c < 3; ++c) {
    // A weighted mean of bytes with weights in 0..1 stays below 256 whatever the rounding, so
    // only the lower bound needs a clamp (it also turns the NaN of hostile positions into 0).
    const float v = f[c00[c]] * w00 + f[c01[c]] * w01 + f[c10[c]] * w10 + f[c11[c]] * w11;
    out[c] = std::uint8_t(int(std::max(0.0f, v)));
  }
}

// Blends the wrapped corners (x0, y0)..(x0 + 1, y0 + 1) of an RGBA image with weights wx, wy.
inline void cosineSampleWeighted(const std::uint8_t* image, int width, std::uint32_t maskX,
                                 std::uint32_t maskY, int x0, int y0, float wx, float wy,
                                 std::uint8_t* out) {
  const std::uint32_t xa = std::uint32_t(x0) & maskX, xb = (std::uint32_t(x0) + 1) & maskX;
  const std::uint32_t ya = std::uint32_t(y0) & maskY, yb = (std::uint32_t(y0) + 1) & maskY;
  const std::size_t rowA = std::size_t(ya) * width, rowB = std::size_t(yb) * width;
  cosineBlend(image + (rowA + xa) * 4, image + (rowA + xb) * 4, image + (rowB + xa) * 4,
              image + (rowB + xb) * 4, wx, wy, out);
}

// Samples an RGBA image with wrap-around at (x0, y0)..(x0 + 1, y0 + 1) with fractions fx, fy.
inline void cosineSample(const std::uint8_t* image, int width, std::uint32_t maskX,
                         std::uint32_t maskY, int x0, int y0, float fx, float fy,
                         std::uint8_t* out) {
  cosineSampleWeighted(image, width, maskX, maskY, x0, y0, cosineWeight(fx), cosineWeight(fy), out);
}

struct Hsv {
  float h;  // degrees 0..360, -1 for grey
  float s;  // 0..1
  float v;  // 0..255
};
inline Hsv rgbToHsv(int r, int g, int b) {
  const int hi = r > g ? (r > b ? r : b) : (g > b ? g : b);
  const int lo = r < g ? (r < b ? r : b) : (g < b ? g : b);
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

// R, G, B truncated, packed as R | G << 8 | B << 16, for s in 0..1 and v in 0..255: every
// channel then lies in 0..v, so truncation needs no clamp. Takes the three floats one by one: a
// struct in registers is spilled and reloaded in halves, which stalls.
inline std::uint32_t hsvToRgbPacked(float hue, float s, float v) {
  if (s == 0.0f) return std::uint32_t(int(v)) * 0x010101u;
  // the hue brought into 0..360 as fmod(hue, 360) would, without the call where the result is
  // plain: the hue itself below 0 and above -360, one turn less from 360 to 720
  if (hue >= 360.0f && hue < 720.0f)
    hue -= 360.0f;
  else if (hue >= 360.0f || hue <= -360.0f)
    hue = std::fmod(hue, 360.0f);
  if (hue < 0.0f) hue += 360.0f;
  const float h = hue * 0.016666668f;
  const int i = int(h) % 6;  // a hue rounded up to 360 is red again
  const float f = h - float(int(h));  // fmod(h, 1), exactly
  const float values[4] = {v, v * (1.0f - s * (1.0f - f)), v * (1.0f - s),
                           v * (1.0f - s * f)};  // v, t, p, q
  static constexpr std::uint8_t kPick[6][3] = {{0, 1, 2}, {3, 0, 2}, {2, 0, 1},
                                               {2, 3, 0}, {1, 2, 0}, {0, 2, 3}};
  return std::uint32_t(int(values[kPick[i][0]])) | std::uint32_t(int(values[kPick[i][1]])) << 8 |
         std::uint32_t(int(values[kPick[i][2]])) << 16;
}

// Writes R, G, B truncated (s in 0..1, v in 0..255).
inline void hsvToRgb(Hsv hsv, std::uint8_t* out) {
  const std::uint32_t rgb = hsvToRgbPacked(hsv.h, hsv.s, hsv.v);
  for (int c = 0; c < 3; ++c) out[c] = std::uint8_t(rgb >> (8 * c));
}

// Alpha of every pixel becomes the mean brightness (R + G + B) / 3 of the mask pixel.
void alphaFromMask(std::uint8_t* pixels, const std::uint8_t* mask, std::size_t pixelCount);
