// Vector and matrix math: the rotation sign, the order of "then", exact identities.
#include <gtest/gtest.h>

#include <cmath>

#include "model/matrix.h"
#include "tests/model/model_expect.h"

namespace {

TEST(MathTest, RotationTurnsClockwiseLookingDownTheAxis) {
  const Vector p = Matrix::rotation({0, 0, 1}, float(M_PI / 2)).transformPoint({1, 0, 0});
  // Turning +pi/2 about z takes x to -y, and the point keeps w 1.
  expectNear(p, {0, -1, 0});
  EXPECT_EQ(p.w, 1.0f);
  // The axis (0, 2, 0) is not of unit length, yet z still goes to -x as with a unit axis.
  expectNear(Matrix::rotation({0, 2, 0}, float(M_PI / 2)).transformPoint({0, 0, 1}), {-1, 0, 0});
}

TEST(MathTest, TinyAnglesGiveExactlyTheIdentityWhateverTheAxis) {
  for (const Vector& axis : {Vector{0, 0, 0}, Vector{1, 2, 3}, Vector{0, 0, -5}})
    for (float angle : {0.0f, 0.0009f, -0.0009f}) {
      const Matrix r = Matrix::rotation(axis, angle);
      // EXPECT_EQ demands bit-exact identity, not a near match, for angles of magnitude 0.0009 and
      // less.
      for (int i = 0; i < 16; ++i) EXPECT_EQ(r.m[i], Matrix().m[i]);
    }
}

TEST(MathTest, ZeroAxesTurnNothing) {
  const Matrix r = Matrix::rotation({0, 0, 0}, 1.0f);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r.m[i], Matrix().m[i]);
}

TEST(MathTest, ThenAppliesTheLeftMatrixFirst) {
  expectNear(Matrix::identity().then(Matrix::translation({1, 2, 3})).transformPoint({}), {1, 2, 3});
  // Translating first and then scaling takes the origin to (1, 0, 0) and then to (2, 0, 0).
  expectNear(Matrix::translation({1, 0, 0}).then(Matrix::scale({2, 2, 2})).transformPoint({}), {2, 0, 0});
  // Scaling first takes (1, 1, 1) to (2, 2, 2), and the translation then gives (3, 2, 2).
  expectNear(Matrix::scale({2, 2, 2}).then(Matrix::translation({1, 0, 0})).transformPoint({1, 1, 1}), {3, 2, 2});
}

TEST(MathTest, TransformPointDividesByTheBottomRow) {
  Matrix m = Matrix::zero();
  m.m[0] = m.m[5] = m.m[10] = 1;
  // m[15] makes w 2 for every point, so (4, 6, 8) divides down to (2, 3, 4).
  m.m[15] = 2;
  expectNear(m.transformPoint({4, 6, 8}), {2, 3, 4});
}

TEST(MathTest, TransposedIsColumnMajor) {
  // The translation sits in m[3], m[7] and m[11]; transposing moves it to indices 12 to 14.
  const auto t = Matrix::translation({1, 2, 3}).transposed();
  EXPECT_EQ(t[12], 1);
  EXPECT_EQ(t[13], 2);
  EXPECT_EQ(t[14], 3);
  EXPECT_EQ(t[3], 0);
}

TEST(MathTest, VectorOperations) {
  Vector zero{0, 0, 0};
  zero.normalize();
  expectNear(zero, {0, 0, 0});
  // Length ignores w: 3, 4 and the w of 7 give 5.
  Vector v{3, 0, 4, 7};
  EXPECT_FLOAT_EQ(v.length(), 5);
  v.normalize();
  expectNear(v, {0.6f, 0, 0.8f});
  expectNear(cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  EXPECT_FLOAT_EQ(dot({1, 2, 3}, {4, 5, 6}), 32);
  // The sum's w is 1 whatever the inputs' w.
  EXPECT_EQ((Vector{1, 2, 3, 0} + Vector{1, 1, 1, 0}).w, 1.0f);
  Vector d{2, 4, 6};
  d /= 2;
  expectNear(d, {1, 2, 3});
}

}  // namespace
