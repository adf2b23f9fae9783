// Operations that fill a buffer: value noise, fractal noise, radial gradient, flat colour,
// checkerboard and soft cells.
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
  std::vector<float> weight(step);
  for (int d = 0; d < step; ++d) weight[d] = cosineWeight(float(d) / float(step));
  for (int y0 = 0; y0 < h; y0 += step) {
    const std::size_t rowA = std::size_t(y0) * w;
    const std::size_t rowB = std::size_t(std::uint32_t(y0 + step) & g.maskY()) * w;
    for (int x0 = 0; x0 < w; x0 += step) {
      const std::size_t xb = std::uint32_t(x0 + step) & g.maskX();
      const std::uint8_t* c00 = b + (rowA + x0) * 4;
      const std::uint8_t* c01 = b + (rowA + xb) * 4;
      const std::uint8_t* c10 = b + (rowB + x0) * 4;
      const std::uint8_t* c11 = b + (rowB + xb) * 4;
      std::uint8_t corners[4][3];
      for (int c = 0; c < 3; ++c) {
        corners[0][c] = c00[c];
        corners[1][c] = c01[c];
        corners[2][c] = c10[c];
        corners[3][c] = c11[c];
      }
      for (int dy = 0; dy < step; ++dy) {
        std::uint8_t* out = b + (std::size_t(y0 + dy) * w + x0) * 4;
        for (int dx = 0; dx < step; ++dx)
          cosineBlend(corners[0], corners[1], corners[2], corners[3], weight[dx], weight[dy],
                      out + dx * 4);
      }
    }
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
    const std::size_t n = g.pixelCount() * 4;
    for (std::size_t k = 0; k < n; k += 4)
      for (int c = 0; c < 3; ++c) {
        const int sum = b[k + c] + layer[k + c];
        b[k + c] = std::uint8_t(sum > 255 ? 255 : sum);
      }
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
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float sum[3] = {0, 0, 0};
      for (int i = 0; i < n; ++i) {
        const int dx = cells[i].x - x, dy = cells[i].y - y;
        const float q = float(dx * dx + dy * dy) * k;
        const float weight = 1.0f - 2.444444f * q + 1.888888f * q * q - 0.444444f * q * q * q;
        for (int s = 0; s < channels; ++s) sum[s] += cells[i].strength[s] * weight;
      }
      std::uint8_t* px = b + (std::size_t(y) * w + x) * 4;
      px[0] = clampByte(double(sum[0]));
      px[1] = colour ? clampByte(double(sum[1])) : px[0];
      px[2] = colour ? clampByte(double(sum[2])) : px[0];
    }
}
