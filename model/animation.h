// One keyframe track of an object or a camera: keys of a time and a vector (for rotations the
// axis) and, for rotations and fields of view, a scalar (angle in radians, or the field of
// view in degrees), evaluated at any time into a matrix.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/matrix.h"

enum AnimationType : std::uint8_t {
  kAnimationScale = 0,
  kAnimationRotation = 1,
  kAnimationPosition = 2,
  kAnimationFov = 3,
  kAnimationNoType = 100,
};

class Animation {
 public:
  std::uint8_t type = kAnimationNoType;
  float length = 0;       // track time of the last key
  bool loop = false;      // wrap track times into 0 .. length
  bool spline = true;     // more than two keys are interpolated with the natural spline
  float timeScale = 1;    // call time is mapped to track time by length / timeScale
  std::vector<float> x, y, z;  // key vectors; empty for field-of-view tracks
  std::vector<float> scalar;   // angles or fields of view; empty for scale and position tracks
  std::vector<float> times;    // key times in insertion order (expected ascending)

  // Makes room for n keys and forgets the keys held; the type must be set first (fatal).
  void allocKeys(std::uint32_t n);
  // Appends a key (fatal without a type, for a time already present, or beyond allocKeys' n).
  void insertKey(float time, const Vector& v, float scalar);
  std::uint32_t count() const { return std::uint32_t(times.size()); }
  // The transform at call time `time`: a scale, rotation or translation; for field-of-view
  // tracks the identity with m[0] = the field of view. Fatal without a type or without keys.
  // Allocates nothing for tracks of up to 32 keys.
  Matrix getMatrix(float time) const;
  std::unique_ptr<Animation> clone() const { return std::make_unique<Animation>(*this); }

  bool hasVectors() const { return type != kAnimationFov; }
  bool hasScalars() const { return type == kAnimationRotation || type == kAnimationFov; }

 private:
  std::uint32_t capacity_ = 0;
};
