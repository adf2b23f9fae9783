// Light tracks: the spot target and the placing of the light for a time.
#include "model/light.h"

#include <utility>

#include "core/report.h"

void Light::setTargetAnimation(const Animation& anim) {
  if (anim.type != kAnimationPosition) reportError("Lights support only position keys");
  targetAnimation = anim.clone();
}

void Light::animate(float t) {
  const Vector origin;
  // The position track's matrix applied to the origin yields just its translation.
  if (animations[kSlotPosition]) position = animations[kSlotPosition]->getMatrix(t).transformPoint(origin);
  // Uses the position just set, so the target must be evaluated after the position track.
  if (targetAnimation) spotDirection = targetAnimation->getMatrix(t).transformPoint(origin) - position;
}

void Light::placeForTime(float t) {
  animate(t);
  // Without a parent the animated position is kept as it is.
  if (!parent) return;
  Matrix m = parent->getWorldMatrix(t);
  // The three swaps transpose the upper-left 3x3 rotation part; the translation entries stay in
  // place.
  std::swap(m.m[1], m.m[4]);
  std::swap(m.m[2], m.m[8]);
  std::swap(m.m[6], m.m[9]);
  position = m.transformPoint(position);
}
