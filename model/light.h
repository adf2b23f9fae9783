// A light of a 3D scene: an Object3D of type light with its colour, brightness, fall-off,
// spot cone and flare fields, its position track (the Object3D position slot) and the position
// track of its spot target. Turning it into OpenGL light state happens in render/.
#pragma once

#include <memory>
#include <string>

#include "model/object3d.h"

class Light : public Object3D {
 public:
  Light() : Object3D(kObjectLight) {}

  Vector spotDirection;  // target minus position
  float fostart = -1;    // fall-off start; 0 or less: no fall-off with distance
  float lum = 1;         // intensity; 0 or less switches the light off
  float size = 1;        // flare size; only decides the blending the flare step leaves
  float color[3] = {1, 1, 1};
  bool active = false;
  bool spot = false;
  float spotAngle = 45;  // full cone angle in degrees
  // Flare textures: part of the record, but no flare geometry is drawn, so nothing reads them.
  std::string flareTexture = "data\\flare_normal";
  std::string flareTexture2 = "data\\flare_3d_2";
  Vector basePosition;   // where the light returns to after each light set-up
  Vector baseDirection;  // the spot direction it returns to
  std::unique_ptr<Animation> targetAnimation;

  // Keeps a copy of a position track as the spot target (fatal for another kind).
  void setTargetAnimation(const Animation& anim);
  // Position and spot direction from the tracks at t.
  void animate(float t);
  // The flare pass's placing: animate at t, then carry the position into the parent's world
  // space (the parent's world matrix with its rotation part transposed).
  void placeForTime(float t);
  // Back to basePosition and baseDirection, after the lights have been set up.
  void resetToBase() {
    position = basePosition;
    spotDirection = baseDirection;
  }
  bool isParticleShape() const { return (flags & kObjectParticleShape) != 0; }
};
