// Cameras: their tracks and the view matrix.
#include "model/viewer.h"

#include <cmath>

#include "core/report.h"

// The slot is chosen by the track's type. Types above position are refused.
void Viewer::addAnimation(const Animation& anim) {
  static const char* const kSlotNames[] = {"FOV", "rotation", "position"};
  if (anim.type > kAnimationPosition) reportError("Viewer: addAnimation called with unknown type\n");
  std::unique_ptr<Animation>& slot = animations[anim.type];
  if (slot) reportError("Viewer: duplicated animation of type %s\n", kSlotNames[anim.type]);
  slot = anim.clone();
  if (anim.type == kAnimationPosition) return;
  // Field of view and roll are scalar tracks: a rotation keeps its angles, a scale its x.
  if (anim.type == kAnimationScale) slot->scalar = slot->x;
  slot->x.clear(), slot->y.clear(), slot->z.clear();
  slot->type = kAnimationFov;
}

void Viewer::addTargetAnimation(const Animation& anim) {
  if (anim.type != kAnimationPosition) reportError("Viewer target supports only position keys");
  if (targetAnimation) reportError("Viewer: duplicated target animation of type position");
  targetAnimation = anim.clone();
}

void Viewer::detachAnimations() {
  for (auto& slot : animations) slot.reset();
  targetAnimation.reset();
}

Matrix Viewer::computeView(float time) {
  const Vector origin;
  // Only mode 0 follows the tracks. In other modes, position and target keep the values already
  // set.
  if (mode == 0 && animations[kViewerSlotPosition])
    position = animations[kViewerSlotPosition]->getMatrix(time).transformPoint(origin);
  if (mode == 0 && targetAnimation) target = targetAnimation->getMatrix(time).transformPoint(origin);

  const Vector d = target - position;
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  // A view straight up or down has no horizontal direction. In that case heading stays pi and
  // pitch stays 0, which avoids dividing by flat = 0.
  const bool vertical = d.x == 0 && d.z == 0;
  float heading = float(M_PI), pitch = 0;
  if (!vertical) {
    const float c = std::acos(std::fmin(1.0f, std::fmax(-1.0f, d.z / flat)));  // rounding may pass 1
    // For d = (0, 0, 1), c is 0 and heading is pi. For d = (1, 0, 0), c is pi/2 and heading is 3
    // pi/2.
    heading = (d.x > 0 ? c : -c) + float(M_PI);
    pitch = std::atan(d.y / flat);
  }
  // The steps are chained as follows: move the eye to the origin, apply heading about y, pitch
  // about x and roll about z, and finally apply the eye offset along x.
  const Matrix v = Matrix::translation(-position)
                       .then(Matrix::rotation({0, 1, 0}, heading))
                       .then(Matrix::rotation({1, 0, 0}, pitch))
                       .then(Matrix::rotation({0, 0, 1}, roll))
                       .then(Matrix::translation({-eyeOffset, 0, 0}));

  // The axes are normalized only after both cross products, because the lengths do not affect the
  // directions. For a vertical d both products are zero, and normalize leaves them as zero
  // vectors.
  rightAxis = cross(d, {0, 1, 0});
  downAxis = cross(d, rightAxis);
  rightAxis.normalize();
  downAxis.normalize();
  return v;
}
