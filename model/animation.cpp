// Keyframe tracks: key storage and evaluation into a matrix.
#include "model/animation.h"

#include <cmath>

#include "core/report.h"
#include "core/spline.h"

namespace {

// Track time for call time `time`: scaled, then wrapped into 0 .. length (looped tracks) or
// held at 0 below it. fmod replaces the repeated additions, which never end for huge times.
float trackTime(const Animation& a, float time) {
  float t = a.length / a.timeScale * time;
  if (!a.loop) return t < 0 ? 0 : t;
  if (!(a.length > 0)) return 0;
  t = std::fmod(t, a.length);
  return t < 0 ? t + a.length : t;
}

float lerp(float a, float b, float f) { return a + (b - a) * f; }

}  // namespace

void Animation::allocKeys(std::uint32_t n) {
  if (type == kAnimationNoType) reportError("Animation: allocKeys() without type\n");
  for (std::vector<float>* v : {&x, &y, &z, &scalar, &times}) v->clear();
  const auto reserve = [n](std::vector<float>& v) { v.reserve(n); };
  if (hasVectors()) reserve(x), reserve(y), reserve(z);
  if (hasScalars()) reserve(scalar);
  reserve(times);
  capacity_ = n;
}

void Animation::insertKey(float time, const Vector& v, float s) {
  if (type == kAnimationNoType) reportError("Animation: insertKey() without type\n");
  for (float t : times)
    if (t == time) reportError("Animation: same keyframe twice\n");
  if (count() >= capacity_) reportError("Animation: more keys than the %u allocated\n", capacity_);
  if (hasVectors()) x.push_back(v.x), y.push_back(v.y), z.push_back(v.z);
  if (hasScalars()) scalar.push_back(s);
  times.push_back(time);
}

Matrix Animation::getMatrix(float time) const {
  const float t = trackTime(*this, time);
  if (type == kAnimationNoType) reportError("Animation: getMatrix() without type\n");
  const std::uint32_t n = count();
  if (n == 0) reportError("anim without keyframes\n");

  // Segment i .. i + 1 and the fraction of the way through it; before the first key the
  // track holds its first key.
  std::uint32_t i = 0;
  float frac = 0;
  if (n > 1) {
    for (std::uint32_t k = 0; k + 1 < n; ++k)
      if (times[k] <= t) i = k;
    if (t > times[n - 1]) {
      i = n - 2;
      frac = 1;
    } else if (t > times[i]) {
      frac = (t - times[i]) / (times[i + 1] - times[i]);
    }
  }

  Vector v;
  float a = 0;
  if (n == 1) {
    if (hasVectors()) v = {x[0], y[0], z[0]};
    if (hasScalars()) a = scalar[0];
  } else if (type == kAnimationRotation) {
    if (n > 2 && spline)
      v = {calcSpline(times.data(), x.data(), n, t), calcSpline(times.data(), y.data(), n, t),
           calcSpline(times.data(), z.data(), n, t)};
    else
      v = {x[i + 1], y[i + 1], z[i + 1]};
    a = scalar[i + 1] * frac;
  } else if (type == kAnimationFov) {
    a = n > 2 && spline ? calcSpline(times.data(), scalar.data(), n, t) : lerp(scalar[i], scalar[i + 1], frac);
  } else if (n > 2 && spline) {
    v = {calcSpline(times.data(), x.data(), n, t), calcSpline(times.data(), y.data(), n, t),
         calcSpline(times.data(), z.data(), n, t)};
  } else {
    v = {lerp(x[i], x[i + 1], frac), lerp(y[i], y[i + 1], frac), lerp(z[i], z[i + 1], frac)};
  }

  switch (type) {
    case kAnimationScale:
      return Matrix::scale(v);
    case kAnimationPosition:
      return Matrix::translation(v);
    case kAnimationFov: {
      Matrix m;
      m.m[0] = a;
      return m;
    }
    default: {
      // Each key turns relative to the one before; the running segment adds its share of the
      // next key's turn.
      if (n == 1) return Matrix::rotation(v, a);
      Matrix m;
      for (std::uint32_t j = 0; j <= i; ++j) m = m.then(Matrix::rotation({x[j], y[j], z[j]}, scalar[j]));
      return m.then(Matrix::rotation(v, a));
    }
  }
}
