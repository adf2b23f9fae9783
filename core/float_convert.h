// Float to integer conversion for values that come from data files: truncation toward zero as
// the C cast does, but defined for every input (NaN gives 0, values beyond the range saturate).
#pragma once

#include <limits>

inline int truncToInt(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return int(v);
}
