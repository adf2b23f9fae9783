// Natural cubic spline: the worked values, held ends, and agreement with a textbook solver.
#include "core/spline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// Natural cubic spline by the usual second-derivative formulation, in double.
double referenceSpline(const std::vector<double>& x, const std::vector<double>& y, double t) {
  // m is the number of intervals and h holds their widths. a, b and c are the three diagonals of a
  // tridiagonal system. Rows 0 and n-1 keep b = 1 and rhs = 0, which forces M = 0 at both ends.
  const std::size_t n = x.size(), m = n - 1;
  std::vector<double> h(m), a(n, 0), b(n, 1), c(n, 0), rhs(n, 0), M(n, 0);
  for (std::size_t i = 0; i < m; ++i) h[i] = x[i + 1] - x[i];
  for (std::size_t i = 1; i < m; ++i) {
    a[i] = h[i - 1];
    b[i] = 2 * (h[i - 1] + h[i]);
    c[i] = h[i];
    rhs[i] = 6 * ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1]);
  }
  // Forward elimination without pivoting: each row removes its lower diagonal using the row above.
  for (std::size_t i = 1; i < n; ++i) {
    const double w = a[i] / b[i - 1];
    b[i] -= w * c[i - 1];
    rhs[i] -= w * rhs[i - 1];
  }
  // Back substitution from the last row; the i-- > 0 form lets the unsigned index reach 0 and then
  // stop.
  for (std::size_t i = n; i-- > 0;) M[i] = (rhs[i] - (i + 1 < n ? c[i] * M[i + 1] : 0)) / b[i];
  // Picks the interval that holds t. A t before x[0] uses interval 0 and a t past the end uses the
  // last one, so the cubic is extrapolated there.
  std::size_t k = 0;
  while (k + 1 < m && t >= x[k + 1]) ++k;
  const double u = t - x[k], hk = h[k];
  return y[k] + ((y[k + 1] - y[k]) / hk - hk * (2 * M[k] + M[k + 1]) / 6) * u + M[k] / 2 * u * u +
         (M[k + 1] - M[k]) / (6 * hk) * u * u * u;
}

// Worked values: M1 = 6*(-1-1)/4 = -3. At t = 0.5 the cubic gives 1.5*0.5 - 0.5*0.125 = 0.6875,
// and t = 1.5 mirrors it. Outside [0, 2] the end value is held rather than extrapolated.
TEST(SplineTest, ThreeKeysGiveTheWorkedValuesAndHoldOutside) {
  const float x[] = {0, 1, 2}, y[] = {0, 1, 0};
  EXPECT_FLOAT_EQ(calcSpline(x, y, 3, 0.5f), 0.6875f);
  EXPECT_FLOAT_EQ(calcSpline(x, y, 3, 1.5f), 0.6875f);
  EXPECT_EQ(calcSpline(x, y, 3, 1), 1.0f);
  EXPECT_EQ(calcSpline(x, y, 3, 0), 0.0f);
  EXPECT_EQ(calcSpline(x, y, 3, 2), 0.0f);
  EXPECT_EQ(calcSpline(x, y, 3, -1), 0.0f);
  EXPECT_EQ(calcSpline(x, y, 3, 3), 0.0f);
}

// With two keys the line goes on past both ends: a slope of 5 gives 30 at t = 5 and 5 at t = 0.
TEST(SplineTest, TwoKeysAreAnUnboundedLineAndOneKeyAConstant) {
  const float x[] = {1, 3}, y[] = {10, 20};
  EXPECT_EQ(calcSpline(x, y, 2, 2), 15.0f);
  EXPECT_EQ(calcSpline(x, y, 2, 5), 30.0f);
  EXPECT_EQ(calcSpline(x, y, 2, 0), 5.0f);
  const float x1[] = {4}, y1[] = {7};
  for (float t : {-10.0f, 4.0f, 100.0f}) EXPECT_EQ(calcSpline(x1, y1, 1, t), 7.0f);
}

TEST(SplineTest, AgreesWithATextbookSolverForUnevenAndManyKeys) {
  for (std::size_t n : {4u, 7u, 13u, 40u}) {  // 40 keys exceed the solver's stack space
    std::vector<float> x, y;
    std::vector<double> xd, yd;
    for (std::size_t i = 0; i < n; ++i) {
      // Offsets of 0, 0.3 and 0.6, taken by i % 3, make the spacing uneven while the keys stay
      // strictly increasing.
      x.push_back(float(i) + 0.3f * float(i % 3));
      y.push_back(float((i * 7) % 5) - 2.0f);
      xd.push_back(x.back());
      yd.push_back(y.back());
    }
    // Only times inside the key range are compared, since the reference extrapolates where
    // calcSpline holds its ends.
    for (float t = x.front(); t < x.back(); t += 0.37f)
      EXPECT_NEAR(calcSpline(x.data(), y.data(), std::uint32_t(n), t), referenceSpline(xd, yd, t),
                  1e-4)
          << "n " << n << " t " << t;
  }
}

TEST(SplineTest, NoKeysOrCoincidingKeysAreFatal) {
  const float x[] = {0, 0, 1}, y[] = {1, 2, 3};
  EXPECT_EXIT(calcSpline(x, y, 0, 0), ExitedWithCode(255),
              HasSubstr("Error: calcSpline called with array size 0!\n"));
  // The first two keys share x = 0; that repeated key is what makes this call fatal. The expected
  // message ends with two newlines.
  EXPECT_EXIT(calcSpline(x, y, 3, 0.5f), ExitedWithCode(255),
              HasSubstr("Error: Critical error: d[]=0 in calc_spline!\n\n"));
}

}  // namespace
