// A particle system: an Object3D of type particle system that emits copies of its shapes
// (meshes or lights of the scene) at a steady rate, moves them under a constant acceleration,
// spins and fades them. Scene scripts set the fields ("particle" blocks). Emission and motion
// live here, free of OpenGL; the lights carried by particles and the drawing belong to render/.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/crt_random.h"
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
  // Particles a scene's systems keep at most together (scripts refuse larger maxima); a system
  // keeps no more records than this whatever its maximum.
  static constexpr std::int32_t kMaxRecords = 20000;

  ParticleSystem() : Object3D(kObjectParticleSystem) {}

  std::vector<Particle> particles;  // in list order; dead records are reused by later births
  float lifetime = 2;
  float lifetimevar = 0.5f;
  Vector gravity{0, -100, 0};
  Vector velocity{0, 100, 0};
  float velocityVar[3] = {30, 30, 30};  // no keyword sets it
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

  // Advances every live particle by dt seconds, lets those whose time is up die, then emits the
  // particles that `generate` and the carried fraction give, at demo time `now`. Random values
  // come from `random` in a fixed order per particle, so the same frames give the same
  // particles. Allocates only while the records grow towards the maximum.
  void update(float now, float dt, CrtRandom& random);
  // Births up to n particles at `now` (fewer when the maximum is reached). Fatal without shapes.
  void emit(int n, float now, CrtRandom& random);

 private:
  void advance(Particle& p, float now, float dt) const;
  void birth(Particle& p, float now, CrtRandom& random) const;
  std::int32_t recordLimit() const;
};

// A value in [-v, v) in 10000 steps: ((r mod 10000) - 5000) x v x 0.0002.
float randomSpread(CrtRandom& random, float v);
// Alpha as a particle is drawn: clamped to 0..1, NaN as 0.
float particleAlpha(float alpha);
