// Conversion of data-file floats to integers: C truncation where it is defined, a defined
// answer where the cast would not be.
#include "core/float_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(FloatConvertTest, TruncatesAndSaturates) {
  const struct {
    float in;
    int out;
  } cases[] = {
      {2.9f, 2},
      {-2.9f, -2},
      {0.0f, 0},
      {std::nanf(""), 0},
      {1e30f, std::numeric_limits<int>::max()},
      {-1e30f, std::numeric_limits<int>::min()},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
      {2147483520.0f, 2147483520},
  };
  for (const auto& c : cases) EXPECT_EQ(truncToInt(c.in), c.out) << c.in;
}
