// A camera of a 3D scene: an eye looking at a target with a roll, a horizontal field of view,
// a far plane and an opacity, with keyframe tracks for the eye (and field of view and roll)
// and for the target. computeView builds the view matrix and the billboard axes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/animation.h"
#include "model/object3d.h"

// Slots of Viewer::animations.
constexpr int kViewerSlotFov = 0, kViewerSlotRoll = 1, kViewerSlotPosition = 2;

class Viewer {
 public:
  std::string name;
  Vector position;     // eye
  Vector target;       // point looked at
  float fov = 90;      // horizontal field of view in degrees
  float zmax = 1000000;
  float roll = 0;      // radians about the viewing axis
  std::uint8_t mode = 0;  // 0: the tracks drive position and target; nothing sets another
  float opacity = 1;
  Vector downAxis;     // billboard axes of the last computeView, normalised
  Vector rightAxis;
  float eyeOffset = 0;  // sideways shift of the eye after the rotations; nothing sets it
  std::array<std::unique_ptr<Animation>, 3> animations;  // field of view, roll, position
  std::unique_ptr<Animation> targetAnimation;

  void setName(const std::string& text) { name = text.substr(0, kObjectNameMax); }
  // Stores a copy: a position track in slot 2; a scale or rotation track as a field-of-view
  // track in slot 0 or 1. Fatal for another type or an occupied slot.
  void addAnimation(const Animation& anim);
  // Stores a copy of the target's position track (fatal for another kind or a second one).
  void addTargetAnimation(const Animation& anim);
  // Drops every track, so that position and target stay as set ("animate" with camera 0).
  void detachAnimations();
  // The view matrix at `time` (eye and target from the tracks while mode is 0); also updates
  // position, target, downAxis and rightAxis. Allocates nothing for tracks of up to 32 keys.
  Matrix computeView(float time);
};
