// Natural cubic spline interpolation. The work arrays hold floats, as the keys do; each
// expression is evaluated in double and stored rounded.
#include "core/spline.h"

#include <vector>

#include "core/report.h"

namespace {
constexpr std::uint32_t kStackKeys = 32;  // key sets up to this size are solved without the heap
}

float calcSpline(const float* x, const float* y, std::uint32_t n, float t) {
  if (n == 0) reportError("calcSpline called with array size 0!");
  if (n == 1) return y[0];
  if (n == 2) return float(double(y[0]) + (double(y[1]) - y[0]) / (double(x[1]) - x[0]) * (double(t) - x[0]));
  if (t > x[n - 1]) return y[n - 1];
  if (t < x[0]) return y[0];

  float stack[4 * kStackKeys];
  std::vector<float> heap;
  float* work = stack;
  if (n > kStackKeys) {
    heap.resize(4 * std::size_t(n));
    work = heap.data();
  }
  float* h = work;          // segment widths
  float* s = work + n;      // slopes
  float* r = work + 2 * n;  // right-hand sides, then second-order coefficients c
  float* diag = work + 3 * n;

  const std::uint32_t m = n - 1;
  for (std::uint32_t i = 0; i < m; ++i) {
    h[i] = float(double(x[i + 1]) - x[i]);
    if (h[i] == 0) reportError("Critical error: d[]=0 in calc_spline!\n");
    s[i] = float((double(y[i + 1]) - y[i]) / h[i]);
  }
  // Inner rows: r[i] = s[i] - s[i-1]; the natural ends keep c[0] = c[m] = 0.
  r[0] = 0;
  r[m] = 0;
  diag[0] = 0;
  for (std::uint32_t i = 1; i < m; ++i) {
    const double q = i > 1 ? double(h[i - 1]) / diag[i - 1] : 0.0;
    r[i] = float(double(s[i]) - s[i - 1] - q * r[i - 1]);
    diag[i] = float(2.0 * (double(h[i - 1]) + h[i]) - q * h[i - 1]);
  }
  float* c = r;  // back substitution overwrites the right-hand sides in place
  for (std::uint32_t i = m - 1; i >= 1; --i) c[i] = float((double(r[i]) - double(h[i]) * c[i + 1]) / diag[i]);

  std::uint32_t k = 0;
  for (std::uint32_t i = 0; i <= m; ++i)
    if (x[i] <= t) k = i;
  if (k == m) return y[m];
  const double d = float((double(c[k + 1]) - c[k]) / h[k]);
  const double b = float(double(s[k]) - (double(c[k + 1]) + 2.0 * c[k]) * h[k]);
  const double u = double(t) - x[k];
  return float(((d * u + 3.0 * c[k]) * u + b) * u + y[k]);
}
