// Pixel arithmetic shared by the texture generator's operations and tools: clamping to a byte,
// safe float-to-int truncation, the 255-limited integer square root, cosine interpolation,
// RGB/HSV conversion and the mask alpha rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// Truncates toward zero; NaN becomes 0 and values beyond the int range saturate, so a
// hostile description never reaches an undefined conversion.
inline int truncToInt(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return int(v);
}

// 255 or more -> 255, 0 or less -> 0 (NaN too), otherwise truncated toward zero.
inline std::uint8_t clampByte(double v) {
  if (v >= 255.0) return 255;
  if (v > 0.0) return std::uint8_t(v);
  return 0;
}
inline std::uint8_t clampByte(std::int64_t v) {
  if (v >= 255) return 255;
  if (v > 0) return std::uint8_t(v);
  return 0;
}

// 255 for n >= 65025, else the largest r with r * r < n (exact squares give one less).
int isqrt255(int n);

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

// R, G, B of the cosine interpolation of four RGBA corner pixels (c01 is x + 1, c10 is y + 1)
// with far-corner weights wx and wy, truncated; A of `out` is left alone.
inline void cosineBlend(const std::uint8_t* c00, const std::uint8_t* c01, const std::uint8_t* c10,
                        const std::uint8_t* c11, float wx, float wy, std::uint8_t* out) {
  const float w00 = (1.0f - wx) * (1.0f - wy);
  const float w01 = wx * (1.0f - wy);
  const float w10 = (1.0f - wx) * wy;
  const float w11 = wx * wy;
  for (int c = 0; c < 3; ++c)
    out[c] = clampByte(double(c00[c] * w00 + c01[c] * w01 + c10[c] * w10 + c11[c] * w11));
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
Hsv rgbToHsv(int r, int g, int b);
// Writes R, G, B truncated.
void hsvToRgb(Hsv hsv, std::uint8_t* out);

// Alpha of every pixel becomes the mean brightness (R + G + B) / 3 of the mask pixel.
void alphaFromMask(std::uint8_t* pixels, const std::uint8_t* mask, std::size_t pixelCount);
