// The settings and particle records of a particle system: an Object3D of type particle system
// that emits copies of its shapes (meshes or lights of the scene). Scene scripts set the
// fields ("particle" blocks); updating and drawing the particles belong to render/.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/object3d.h"

struct Particle {
  float deathTime = 0;  // demo time at which the particle dies
  Vector velocity;
  Vector position;      // world coordinates
  Object3D* shape = nullptr;
  Vector axis;          // unit rotation axis
  float angle = 0;
  float spin = 0;       // change of angle per second
  bool alive = false;
  float alpha = 0;      // before clamping
};

class ParticleSystem : public Object3D {
 public:
  static constexpr int kMaxShapes = 20;

  ParticleSystem() : Object3D(kObjectParticleSystem) {}

  std::vector<Particle> particles;  // dead records are reused by later births
  float lifetime = 2;
  float lifetimevar = 0.5f;
  Vector gravity{0, -100, 0};
  Vector velocity{0, 100, 0};
  float velocityVar[3] = {30, 30, 30};
  float positionvar[3] = {0, 0, 0};
  std::int32_t maximum = 100;
  float generate = 50;      // particles born per second
  Vector offset{0, 0, 0};   // centre of the birth volume
  float initfade = 1;       // peak alpha
  float fadeintime = 0;
  float minrot = -3.141f;
  float maxrot = 3.141f;
  std::int32_t liveCount = 0;
  std::int32_t shapeCount = 0;
  std::array<Object3D*, kMaxShapes> shapes{};
  float emitCarry = 0;      // fractional particles not yet born

  // Appends a shape and marks it as a particle shape (fatal beyond kMaxShapes).
  void addShape(Object3D& shape);
  // Sets or clears the particle-shape flag of every shape.
  void markShapes(bool asShapes);
};
