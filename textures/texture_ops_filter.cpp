// Neighbourhood filters: edge magnitude, the 3 x 3 kernels, the horizontal triangle blur and
// the 3 x 3 minimum and maximum. Each reads a scratch copy of its source and wraps at the edges.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "textures/texture_generator.h"
#include "textures/texture_ops.h"
#include "textures/texture_pixel_math.h"

namespace {

// Calls kernel(n) for every pixel and channel with the wrapped 3 x 3 neighbourhood n[row][col]
// (row 0 on top) and stores its byte result in R, G, B of the destination.
template <typename Kernel>
void filter3x3(TextureGenerator& g, const float* p, Kernel kernel) {
  const std::uint8_t* s = g.copyToScratch(p[0]);
  std::uint8_t* d = g.buffer(p[1]);
  const int w = g.width(), h = g.height();
  const std::size_t stride = std::size_t(w) * 4;
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* rows[3] = {s + (std::uint32_t(y - 1) & g.maskY()) * stride, s + y * stride,
                                   s + (std::uint32_t(y + 1) & g.maskY()) * stride};
    std::uint8_t* out = d + y * stride;
    for (int x = 0; x < w; ++x) {
      const std::size_t cols[3] = {(std::uint32_t(x - 1) & g.maskX()) * 4u, std::size_t(x) * 4,
                                   (std::uint32_t(x + 1) & g.maskX()) * 4u};
      for (int c = 0; c < 3; ++c) {
        const int n[3][3] = {{rows[0][cols[0] + c], rows[0][cols[1] + c], rows[0][cols[2] + c]},
                             {rows[1][cols[0] + c], rows[1][cols[1] + c], rows[1][cols[2] + c]},
                             {rows[2][cols[0] + c], rows[2][cols[1] + c], rows[2][cols[2] + c]}};
        out[x * 4 + c] = kernel(n);
      }
    }
  }
}

// Smallest (or largest) of each channel over the wrapped 3 x 3 neighbourhood, done as a
// row pass and a column pass over the scratch copy.
template <typename Pick>
void rank3x3(TextureGenerator& g, const float* p, Pick pick) {
  const std::uint8_t* s = g.copyToScratch(p[0]);
  std::uint8_t* d = g.buffer(p[1]);
  const int w = g.width(), h = g.height();
  const std::size_t stride = std::size_t(w) * 4;
  std::vector<std::uint8_t> across(stride * h);
  std::vector<std::uint8_t> row(stride + 8);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = s + y * stride;
    std::copy(src + stride - 4, src + stride, row.begin());
    std::copy(src, src + stride, row.begin() + 4);
    std::copy(src, src + 4, row.begin() + 4 + stride);
    std::uint8_t* out = across.data() + y * stride;
    for (std::size_t i = 0; i < stride; ++i) out[i] = pick(pick(row[i], row[i + 4]), row[i + 8]);
  }
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* up = across.data() + (std::uint32_t(y - 1) & g.maskY()) * stride;
    const std::uint8_t* mid = across.data() + y * stride;
    const std::uint8_t* down = across.data() + (std::uint32_t(y + 1) & g.maskY()) * stride;
    std::uint8_t* out = d + y * stride;
    for (std::size_t i = 0; i < stride; ++i) {
      const std::uint8_t v = pick(pick(up[i], mid[i]), down[i]);
      out[i] = (i & 3) == 3 ? out[i] : v;
    }
  }
}

// Sum over d = 0..length-1 of row[(x + d) mod w] for every x, for any length.
void circularBoxSum(const std::uint32_t* row, int w, std::uint32_t length, std::uint32_t* out) {
  std::uint32_t total = 0;
  for (int i = 0; i < w; ++i) total += row[i];
  const std::uint32_t base = length / std::uint32_t(w) * total;
  const int rest = int(length % std::uint32_t(w));
  std::uint32_t window = 0;
  for (int d = 0; d < rest; ++d) window += row[d];
  // The window's front runs from `rest` to the row's end, then wraps to its start.
  int x = 0;
  for (; x < w - rest; ++x) {
    out[x] = base + window;
    window += row[x + rest] - row[x];
  }
  for (; x < w; ++x) {
    out[x] = base + window;
    window += row[x + rest - w] - row[x];
  }
}

// n / d for every n below 2^31 by a multiplication and a shift (d from 1 to 2^31).
class Divider {
 public:
  explicit Divider(std::uint32_t d) {
    int bits = 0;
    while ((std::uint64_t(1) << bits) < d) ++bits;
    shift_ = 31 + bits;
    multiplier_ = ((std::uint64_t(1) << shift_) + d - 1) / d;
  }
  std::uint32_t operator()(std::uint32_t n) const {
    return std::uint32_t((n * multiplier_) >> shift_);
  }

 private:
  std::uint64_t multiplier_;
  int shift_;
};

}  // namespace

void opEdgeMagnitude(TextureGenerator& g, const float* p) {
  filter3x3(g, p, [](const int (&n)[3][3]) {
    const int gx = (n[0][2] + n[1][2] + n[2][2]) - (n[0][0] + n[1][0] + n[2][0]) + 128;
    const int gy = (n[2][0] + n[2][1] + n[2][2]) - (n[0][0] + n[0][1] + n[0][2]) + 128;
    return std::uint8_t(isqrt255(gx * gx + gy * gy));
  });
}

// The fractional kernels are exact in sixteenths and eighths, so integer sums give the
// same truncated results.
void opBlur(TextureGenerator& g, const float* p) {
  filter3x3(g, p, [](const int (&n)[3][3]) {
    const int sum = n[0][0] + 2 * n[0][1] + n[0][2] + 2 * n[1][0] + 4 * n[1][1] + 2 * n[1][2] +
                    n[2][0] + 2 * n[2][1] + n[2][2];
    return std::uint8_t(sum / 16);
  });
}

void opSharpen(TextureGenerator& g, const float* p) {
  filter3x3(g, p, [](const int (&n)[3][3]) {
    const int sum = 20 * n[1][1] - (n[0][0] + 2 * n[0][1] + n[0][2] + 2 * n[1][0] + 2 * n[1][2] +
                                     n[2][0] + 2 * n[2][1] + n[2][2]);
    return clampByte(std::int64_t(sum > 0 ? sum / 8 : 0));
  });
}

void opHorizontalEdges(TextureGenerator& g, const float* p) {
  filter3x3(g, p, [](const int (&n)[3][3]) {
    const int sum = 2 * n[0][0] + 4 * n[0][1] + 2 * n[0][2] - 2 * n[2][0] - 4 * n[2][1] - 2 * n[2][2];
    return clampByte(std::int64_t(std::abs(sum)));
  });
}

void opVerticalEdges(TextureGenerator& g, const float* p) {
  filter3x3(g, p, [](const int (&n)[3][3]) {
    const int sum = 2 * n[0][0] - 2 * n[0][2] + 4 * n[1][0] - 4 * n[1][2] + 2 * n[2][0] - 2 * n[2][2];
    return clampByte(std::int64_t(std::abs(sum)));
  });
}

// Weights r + 1 - |d| are two boxes of length r + 1 in a row, so two running sums suffice.
// The radius was checked to lie from 0 to 2047, so every sum stays below 255 * 2048^2 < 2^31.
void opTriangleBlur(TextureGenerator& g, const float* p) {
  const std::uint8_t* s = g.copyToScratch(p[0]);
  std::uint8_t* d = g.buffer(p[1]);
  const std::uint32_t r = std::uint32_t(truncToInt(p[2]));
  const Divider divide((r + 1) * (r + 1));
  const int w = g.width();
  const std::uint32_t back = r % std::uint32_t(w);
  std::vector<std::uint32_t> line(w), box(w), tri(w);
  for (int y = 0; y < g.height(); ++y) {
    const std::uint8_t* src = s + std::size_t(y) * w * 4;
    std::uint8_t* out = d + std::size_t(y) * w * 4;
    for (int c = 0; c < 3; ++c) {
      for (int x = 0; x < w; ++x) line[x] = src[x * 4 + c];
      circularBoxSum(line.data(), w, r + 1, box.data());  // box[x] = sum of x .. x + r
      circularBoxSum(box.data(), w, r + 1, tri.data());   // tri[x - r] = sum of box[x - r .. x]
      for (int x = 0; x < w; ++x)
        out[x * 4 + c] = std::uint8_t(divide(tri[(std::uint32_t(x) + w - back) & g.maskX()]));
    }
  }
}

void opMinimum(TextureGenerator& g, const float* p) {
  rank3x3(g, p, [](std::uint8_t a, std::uint8_t b) { return a < b ? a : b; });
}

void opMaximum(TextureGenerator& g, const float* p) {
  rank3x3(g, p, [](std::uint8_t a, std::uint8_t b) { return a > b ? a : b; });
}
