// Matrix construction, products and point transforms.
#include "model/matrix.h"

#include <cmath>

// Every entry is 0, unlike the identity that a default Matrix holds.
Matrix Matrix::zero() {
  Matrix r;
  for (float& e : r.m) e = 0;
  return r;
}

// Starts from the identity, so only the last column differs; with column vectors that column is
// added to every point.
Matrix Matrix::translation(const Vector& v) {
  Matrix r;
  r.m[3] = v.x;
  r.m[7] = v.y;
  r.m[11] = v.z;
  return r;
}

Matrix Matrix::scale(const Vector& v) {
  Matrix r;
  r.m[0] = v.x;
  r.m[5] = v.y;
  r.m[10] = v.z;
  return r;
}

Matrix Matrix::rotation(const Vector& axis, float angle) {
  Matrix r;
  const float l = axis.length();
  // A zero axis names no rotation; dividing by its length would fill the matrix with NaN.
  if (std::fabs(angle) < 0.001f || !(l > 0)) return r;
  // The entries are those of the unit quaternion (axis / l x sin(angle / 2), cos(angle / 2)),
  // transposed: axis (0, 0, 1) with angle pi / 2 gives m[1] = 1, m[4] = -1, m[0] = m[5] = 0, which
  // sends (1, 0, 0) to (0, -1, 0).
  const float h = angle * 0.5f, s = std::sin(h);
  const float qx = s * axis.x / l, qy = s * axis.y / l, qz = s * axis.z / l, qw = std::cos(h);
  r.m[0] = qw * qw + qx * qx - qy * qy - qz * qz;
  r.m[1] = 2 * (qz * qw + qx * qy);
  r.m[2] = 2 * (qz * qx - qy * qw);
  r.m[4] = 2 * (qx * qy - qz * qw);
  r.m[5] = qw * qw - qx * qx + qy * qy - qz * qz;
  r.m[6] = 2 * (qx * qw + qz * qy);
  r.m[8] = 2 * (qy * qw + qz * qx);
  r.m[9] = 2 * (qz * qy - qx * qw);
  r.m[10] = qw * qw - qx * qx - qy * qy + qz * qz;
  return r;
}

Matrix Matrix::then(const Matrix& b) const {
  Matrix r;
  // Entry (row j, column i) is row j of b times column i of this matrix.
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      r.m[j * 4 + i] = b.m[j * 4] * m[i] + b.m[j * 4 + 1] * m[4 + i] + b.m[j * 4 + 2] * m[8 + i] +
                       b.m[j * 4 + 3] * m[12 + i];
  return r;
}

Vector Matrix::transformPoint(const Vector& p) const {
  // w is 1 for any matrix whose bottom row is (0, 0, 0, 1), so affine transforms come out
  // unscaled.
  const float w = 1.0f / (m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15]);
  return {(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3]) * w, (m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7]) * w,
          (m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]) * w};
}

std::array<float, 16> Matrix::transposed() const {
  std::array<float, 16> t;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) t[i * 4 + j] = m[j * 4 + i];
  return t;
}
