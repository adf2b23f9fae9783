// Four-float vectors of the scene model. Every operation that makes a vector sets w = 1;
// lengths, dot and cross products use x, y and z only.
#pragma once

#include <cmath>

struct Vector {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Vector() = default;
  constexpr Vector(float x_, float y_, float z_, float w_ = 1) : x(x_), y(y_), z(z_), w(w_) {}

  float length() const { return std::sqrt(x * x + y * y + z * z); }
  // Divides by the length; a zero vector stays as it is.
  void normalize() {
    const float l = length();
    if (l > 0) x /= l, y /= l, z /= l;
  }
  Vector operator-() const { return {-x, -y, -z}; }
  Vector& operator+=(const Vector& b) {
    x += b.x, y += b.y, z += b.z;
    return *this;
  }
  Vector& operator-=(const Vector& b) {
    x -= b.x, y -= b.y, z -= b.z;
    return *this;
  }
  // Multiplies by 1 / s, as the engine always has.
  Vector& operator/=(float s) {
    const float r = 1.0f / s;
    x *= r, y *= r, z *= r;
    return *this;
  }
};

inline Vector operator+(const Vector& a, const Vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector operator-(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector operator*(const Vector& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector cross(const Vector& a, const Vector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
