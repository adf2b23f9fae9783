// Object placement: tracks, script transform and world matrices along the parent links.
#include "model/object3d.h"

#include "core/report.h"

// One slot per type, indexed by its value; a second track of a type is fatal, and the slot stores
// a clone, so anim stays with the caller.
void Object3D::addAnimation(const Animation& anim) {
  static const char* const kTypeNames[] = {"scale", "rotation", "position"};
  if (anim.type > kAnimationPosition)
    reportError("Object3D %s: addAnimation called with unknown type\n", name.c_str());
  std::unique_ptr<Animation>& slot = animations[anim.type];
  if (slot) reportError("Object3D %s: duplicated animation of type %s\n", name.c_str(), kTypeNames[anim.type]);
  slot = anim.clone();
}

void Object3D::resetTransform() {
  transformed = false;
  // Drops every script transform and puts the object back at its own position.
  worldPosition = currentPosition = position;
  scriptMatrix = Matrix();
}

void Object3D::translate(const Vector& v) {
  scriptMatrix = scriptMatrix.then(Matrix::translation(v));
  // currentPosition follows the move, so a later rotateAbout turns about the moved point.
  currentPosition += v;
  transformed = true;
  worldPosition = currentPosition;
}

void Object3D::rotateAbout(const Vector& axis, float angle) {
  // Moves currentPosition to the origin, turns and moves back, so the turn is about the object's
  // current position.
  scriptMatrix = scriptMatrix.then(Matrix::translation(-currentPosition))
                     .then(Matrix::rotation(axis, angle))
                     .then(Matrix::translation(currentPosition));
  transformed = true;
}

Matrix Object3D::applyAnimations(Matrix w, float t) const {
  for (const std::unique_ptr<Animation>& track : animations)
    if (track) w = w.then(track->getMatrix(t));
  // Without a position track the object is still placed: localMatrix first, then a move to
  // position.
  if (!animations[kSlotPosition]) w = w.then(localMatrix.then(Matrix::translation(position)));
  return w;
}

const Matrix& Object3D::getWorldMatrix(float time) {
  const float t = trackTime(time);
  if (!transformed) currentPosition = position;
  // Pivot objects run their tracks about currentPosition and move back to it before the parent's
  // matrix.
  if (flags & kObjectPivot) {
    Matrix w = applyAnimations(Matrix::translation(-currentPosition), t);
    if (parent) w = w.then(Matrix::translation(currentPosition)).then(parent->getWorldMatrix(time));
    worldMatrix = w;
    return worldMatrix;
  }
  Matrix w;
  if (hasAnimations()) {
    // The shift to the origin makes the tracks act about the object's own position.
    w = Matrix::translation(-currentPosition);
    if (transformed) w = scriptMatrix.then(w);
    w = applyAnimations(w.then(localMatrix), t);
  } else if (transformed) {
    w = scriptMatrix;
  }
  // Each call recomputes every ancestor's matrix up the parent links.
  if (parent) w = w.then(parent->getWorldMatrix(time));
  worldPosition = w.transformPoint(currentPosition);
  worldMatrix = w;
  return worldMatrix;
}

Matrix Object3D::getRotationMatrix(float time) const {
  Matrix r = localMatrix;
  // Only the rotation track and localMatrix, no position or scale, so the result turns directions
  // without moving them.
  if (animations[kSlotRotation]) r = animations[kSlotRotation]->getMatrix(trackTime(time)).then(localMatrix);
  if (parent) r = r.then(parent->getRotationMatrix(time));
  return r;
}
