// Operations that fill a buffer: value noise, fractal noise, radial gradient, flat colour,
// checkerboard and soft cells.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "textures/texture_generator.h"
#include "textures/texture_ops.h"
#include "textures/texture_pixel_math.h"

namespace {

// Draws the grid values every `step` pixels, then fills each step x step cell by cosine
// interpolation of its four corners (steps were checked to divide the size).
void valueNoise(TextureGenerator& g, std::uint8_t* b, int step, int seed, int amplitude, bool colour) {
  if (seed != 0) g.setRandomState(std::uint32_t(seed));
  const int w = g.width(), h = g.height();
  const std::uint32_t mask = std::uint32_t(amplitude) - 1u;
  for (int y = 0; y < h; y += step)
    for (int x = 0; x < w; x += step) {
      std::uint8_t* px = b + (std::size_t(y) * w + x) * 4;
      px[0] = std::uint8_t(std::uint32_t(g.random()) & mask);
      px[1] = colour ? std::uint8_t(std::uint32_t(g.random()) & mask) : px[0];
      px[2] = colour ? std::uint8_t(std::uint32_t(g.random()) & mask) : px[0];
    }
  if (step == 1) return;  // every pixel is a grid point
  // A row of cells at a time: the four corners of every pixel's cell are spread along the row
  // once, then each pixel row is blended across the whole width in blocks of eight lanes (the
  // row is padded). A grid point is stored with its own value (weights 0), so the next row of
  // cells reads its corners unchanged.
  const int padded = (w + 7) & ~7;
  std::vector<float> weight(step);
  for (int d = 0; d < step; ++d) weight[d] = cosineWeight(float(d) / float(step));
  std::vector<float> wx(padded, 0.0f);
  for (int x = 0; x < w; ++x) wx[x] = weight[x % step];
  std::vector<float> corners(std::size_t(padded) * 12, 0.0f);
  std::vector<std::int32_t> blended(std::size_t(padded) * 3);
  const float* byteAsFloat = kByteAsFloat.data();
  for (int y0 = 0; y0 < h; y0 += step) {
    const std::size_t rowA = std::size_t(y0) * w;
    const std::size_t rowB = std::size_t(std::uint32_t(y0 + step) & g.maskY()) * w;
    for (int xa = 0; xa < w; xa += step) {
      const std::size_t xb = std::uint32_t(xa + step) & g.maskX();
      const std::size_t from[4] = {rowA + xa, rowA + xb, rowB + xa, rowB + xb};
      for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c) {
          float* to = corners.data() + std::size_t(k * 3 + c) * padded + xa;
          std::fill(to, to + step, byteAsFloat[b[from[k] * 4 + c]]);
        }
    }
    for (int dy = 0; dy < step; ++dy) {
      const float wy = weight[dy];
      for (int c = 0; c < 3; ++c) {
        const float* c00 = corners.data() + std::size_t(c) * padded;
        const float* c01 = c00 + 3 * std::size_t(padded);
        const float* c10 = c01 + 3 * std::size_t(padded);
        const float* c11 = c10 + 3 * std::size_t(padded);
        std::int32_t* out = blended.data() + std::size_t(c) * padded;
        for (int x0 = 0; x0 < padded; x0 += 8)
          for (int j = 0; j < 8; ++j) {
            const int x = x0 + j;
            const float w00 = (1.0f - wx[x]) * (1.0f - wy), w01 = wx[x] * (1.0f - wy);
            const float w10 = (1.0f - wx[x]) * wy, w11 = wx[x] * wy;
            out[x] = std::int32_t(limitToByteRange(c00[x] * w00 + c01[x] * w01 + c10[x] * w10 +
                                                   c11[x] * w11));
          }
      }
      std::uint8_t* px = b + (std::size_t(y0 + dy) * w) * 4;
      const std::int32_t* red = blended.data();
      const std::int32_t* green = red + padded;
      const std::int32_t* blue = green + padded;
      for (int x = 0; x < w; ++x, px += 4) {
        px[0] = std::uint8_t(red[x]);
        px[1] = std::uint8_t(green[x]);
        px[2] = std::uint8_t(blue[x]);
      }
    }
  }
}

// b = min(b + layer, 255) in R, G, B; alpha stays. Two pixels at a time as one 64-bit word:
// seven-bit sums per byte, the eighth bit and the carry out of it restored, and the bytes that
// carried set to 255 (the layer's alpha is masked to 0, so alpha neither changes nor carries).
void addRgbSaturated(std::uint8_t* b, const std::uint8_t* layer, std::size_t n) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  const std::uint8_t rgbBytes[8] = {255, 255, 255, 0, 255, 255, 255, 0};
  std::uint64_t rgb;
  std::memcpy(&rgb, rgbBytes, 8);
  std::size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, b + k, 8);
    std::memcpy(&y, layer + k, 8);
    y &= rgb;
    const std::uint64_t sum = ((x & ~kHigh) + (y & ~kHigh)) ^ ((x ^ y) & kHigh);
    const std::uint64_t carry = ((x & y) | ((x | y) & ~sum)) & kHigh;
    x = sum | ((carry >> 7) * 0xff);
    std::memcpy(b + k, &x, 8);
  }
  for (; k < n; ++k) {
    const int sum = b[k] + layer[k];
    if ((k & 3) != 3) b[k] = std::uint8_t(sum > 255 ? 255 : sum);
  }
}

void setRgb(std::uint8_t* px, int r, int g, int b) {
  px[0] = std::uint8_t(r);
  px[1] = std::uint8_t(g);
  px[2] = std::uint8_t(b);
}

}  // namespace

void opValueNoise(TextureGenerator& g, const float* p) {
  valueNoise(g, g.buffer(p[0]), truncToInt(p[1]), truncToInt(p[2]), truncToInt(p[3]), p[4] >= 1);
}

void opFractalNoise(TextureGenerator& g, const float* p) {
  std::uint8_t* b = g.buffer(p[0]);
  std::uint8_t* layer = g.buffer(TextureGenerator::kScratch);
  int step = truncToInt(p[1]);
  int amplitude = truncToInt(p[3]);
  const int persistence = truncToInt(p[4]);
  const std::int64_t layers = std::int64_t(truncToInt(p[5])) - 2;
  const bool colour = p[6] >= 1;
  valueNoise(g, b, step, truncToInt(p[2]), 1, colour);
  for (std::int64_t i = 0; i < layers; ++i) {
    // 32-bit wrap-around product, as the amplitude arithmetic has always been done
    amplitude = std::int32_t(std::uint32_t(persistence) * std::uint32_t(amplitude)) >> 8;
    if (amplitude <= 0 || step / 2 <= 0) return;
    step /= 2;
    valueNoise(g, layer, step, 0, amplitude, colour);
    addRgbSaturated(b, layer, g.pixelCount() * 4);
  }
}

void opRadialGradient(TextureGenerator& g, const float* p) {
  std::uint8_t* b = g.buffer(p[0]);
  const float scale = p[1] * 180.0f;
  const float halfW = float(g.width() / 2), halfH = float(g.height() / 2);
  for (int y = 0; y < g.height(); ++y) {
    const float ny = float(y) / halfH - 1.0f;
    for (int x = 0; x < g.width(); ++x) {
      const float nx = float(x) / halfW - 1.0f;
      const std::uint8_t v = clampByte(double(255.0f - std::sqrt(nx * nx + ny * ny) * scale));
      setRgb(b + (std::size_t(y) * g.width() + x) * 4, v, v, v);
    }
  }
}

void opFill(TextureGenerator& g, const float* p) {
  std::uint8_t* b = g.buffer(p[0]);
  const std::uint8_t px[4] = {std::uint8_t(truncToInt(p[1])), std::uint8_t(truncToInt(p[2])),
                              std::uint8_t(truncToInt(p[3])), 0};
  std::uint32_t word;
  std::memcpy(&word, px, 4);
  const std::size_t n = g.pixelCount();
  for (std::size_t i = 0; i < n; ++i) std::memcpy(b + i * 4, &word, 4);
}

void opCheckerboard(TextureGenerator& g, const float* p) {
  std::uint8_t* b = g.buffer(p[0]);
  const int cellW = truncToInt(p[1]), cellH = truncToInt(p[2]);
  const int colours[2][3] = {{truncToInt(p[6]), truncToInt(p[7]), truncToInt(p[8])},
                             {truncToInt(p[3]), truncToInt(p[4]), truncToInt(p[5])}};
  for (int y = 0; y < g.height(); ++y) {
    const int row = (y / cellH) & 1;
    for (int x = 0; x < g.width(); ++x) {
      const int* c = colours[((x / cellW) & 1) ^ row];
      setRgb(b + (std::size_t(y) * g.width() + x) * 4, c[0], c[1], c[2]);
    }
  }
}

void opSoftCells(TextureGenerator& g, const float* p) {
  struct Cell {
    int x, y;
    float strength[3];
  };
  std::uint8_t* b = g.buffer(p[0]);
  const int count = truncToInt(p[2]);
  const bool colour = p[3] >= 1;
  const int w = g.width(), h = g.height();
  g.setRandomState(std::uint32_t(truncToInt(p[1])));
  Cell cells[kTextureMaxCells];
  const int n = count < 0 ? 0 : count;
  for (int i = 0; i < n; ++i) {
    Cell& c = cells[i];
    c.x = int(std::uint32_t((g.random() * w) >> 8) & g.maskX());
    c.y = int(std::uint32_t((g.random() * h) >> 8) & g.maskY());
    for (int s = 0; s < (colour ? 3 : 1); ++s)
      c.strength[s] = (0.1f + float(g.random() & 255) / 255.0f) * 150.0f;
  }
  const float k = 3.0f / float(w * h);
  const int channels = colour ? 3 : 1;
  // A row at a time, cell after cell, so the inner loop runs along x over whole blocks of
  // eight lanes (the row is padded); every pixel still adds its cells in their order.
  const int padded = (w + 7) & ~7;
  std::vector<float> sums(std::size_t(padded) * 3), weights(padded);
  for (int y = 0; y < h; ++y) {
    std::fill(sums.begin(), sums.end(), 0.0f);
    for (int i = 0; i < n; ++i) {
      const Cell& c = cells[i];
      const int dy2 = (c.y - y) * (c.y - y);
      for (int x0 = 0; x0 < padded; x0 += 8)
        for (int j = 0; j < 8; ++j) {
          const int dx = c.x - (x0 + j);
          const float q = float(dx * dx + dy2) * k;
          weights[x0 + j] = 1.0f - 2.444444f * q + 1.888888f * q * q - 0.444444f * q * q * q;
        }
      for (int s = 0; s < channels; ++s) {
        float* sum = sums.data() + std::size_t(s) * padded;
        const float strength = c.strength[s];
        for (int x0 = 0; x0 < padded; x0 += 8)
          for (int j = 0; j < 8; ++j) sum[x0 + j] += strength * weights[x0 + j];
      }
    }
    std::uint8_t* px = b + std::size_t(y) * w * 4;
    for (int x = 0; x < w; ++x, px += 4) {
      px[0] = clampByte(sums[x]);
      px[1] = colour ? clampByte(sums[padded + x]) : px[0];
      px[2] = colour ? clampByte(sums[2 * padded + x]) : px[0];
    }
  }
}
