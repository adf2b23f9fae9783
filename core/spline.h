// Natural cubic spline through keys, evaluated at one abscissa. Stateless: every call solves
// the tridiagonal system anew (keys are few).
#pragma once

#include <cstdint>

// x: n strictly ascending abscissas, y: n values. Zero keys or two equal abscissas are fatal.
float calcSpline(const float* x, const float* y, std::uint32_t n, float t);
