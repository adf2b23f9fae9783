// 4 x 4 single-precision matrices, row-major (m[row * 4 + column]) and used with column
// vectors: p' = M p, so the translation sits in m[3], m[7], m[11].
// A.then(B) is the product B x A: the result applies A first, then B. Replacing M by
// M.then(X) therefore accumulates transforms in the order they are written.
// Rotations turn points by -angle about their axis (clockwise looking down the axis towards
// the origin); keyframe tracks, the mesh file and the mesh modifiers rely on that sign.
#pragma once

#include <array>

#include "model/vector.h"

struct Matrix {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // identity

  static Matrix zero();
  static Matrix identity() { return Matrix(); }
  static Matrix translation(const Vector& v);
  static Matrix scale(const Vector& v);
  // Rotation about `axis` by `angle` radians; exactly the identity when |angle| < 0.001 or the
  // axis has no length.
  static Matrix rotation(const Vector& axis, float angle);

  Matrix then(const Matrix& b) const;
  // Projective transform of a point; the result has w = 1.
  Vector transformPoint(const Vector& p) const;
  // The column-major copy that glLoadMatrixf and glMultMatrixf take.
  std::array<float, 16> transposed() const;
  // (m[3], m[7], m[11]): where the matrix moves the origin when its bottom row is (0, 0, 0, 1).
  Vector translationPart() const { return {m[3], m[7], m[11]}; }
};
