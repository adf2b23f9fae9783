// Comparisons shared by the scene-model tests: matrices and vectors within a tolerance.
#pragma once

#include <gtest/gtest.h>

#include "model/matrix.h"

inline void expectNear(const Vector& a, const Vector& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

inline void expectNear(const Matrix& a, const Matrix& b, float tolerance = 1e-4f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "entry " << i;
}
