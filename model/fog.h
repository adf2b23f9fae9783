// The fog record of a 3D scene: linear fog from start to end in one colour. A scene has at most
// one, made by the first "fogcolor" or "fogrange" line of its script.
#pragma once

#include "model/object3d.h"

class Fog : public Object3D {
 public:
  Fog() : Object3D(kObjectFog) {}

  float start = 100;
  float end = 500;
  float color[3] = {0.7f, 0.7f, 0.7f};
  bool volumetric = false;  // not drawable, the render pass refuses it; nothing sets it
};
