// Pixel arithmetic shared by the texture operations.
#include "textures/texture_pixel_math.h"

#include <cmath>

constexpr std::array<std::uint8_t, 65025> kIsqrt255Table = [] {
  std::array<std::uint8_t, 65025> t{};
  int r = 0;
  // r only grows with n, so one pass fills the table: n = 4 leaves r at 1 because 2 * 2 < 4 fails,
  // and n = 5 moves it to 2.
  for (int n = 1; n < 65025; ++n) {
    while ((r + 1) * (r + 1) < n) ++r;
    t[std::size_t(n)] = std::uint8_t(r);
  }
  return t;
}();

float cosineWeight(float f) { return (1.0f - std::cos(f * 3.1415927f)) * 0.5f; }

CosineWeightMemo::CosineWeightMemo()
    : entries_(std::size_t(1) << kBits, Entry{0, cosineWeight(0.0f)}) {}

void alphaFromMask(std::uint8_t* pixels, const std::uint8_t* mask, std::size_t pixelCount) {
  for (std::size_t i = 0; i < pixelCount; ++i) {
    const std::uint8_t* m = mask + i * 4;
    // The integer mean truncates: R, G, B of 255, 255, 254 give 764 / 3 = 254.
    pixels[i * 4 + 3] = std::uint8_t((m[0] + m[1] + m[2]) / 3);
  }
}
