// Particle emission, motion, spin and fading.
#include "model/particle_system.h"

#include <algorithm>
#include <cmath>

#include "core/float_convert.h"
#include "core/report.h"

float randomSpread(CrtRandom& random, float v) {
  // The product is rounded to float before the double factor, as the C expression does.
  return float(double(float((random.next() % 10000) - 5000) * v) * 0.0002);
}

float particleAlpha(float alpha) {
  if (alpha > 1) return 1;
  return alpha > 0 ? alpha : 0;
}

void ParticleSystem::addShape(Object3D& shape) {
  if (shapeCount >= kMaxShapes) reportError("no more than %d shapes allowed!", kMaxShapes);
  shapes[std::size_t(shapeCount++)] = &shape;
  shape.flags |= kObjectParticleShape;
}

void ParticleSystem::markShapes(bool asShapes) {
  for (int i = 0; i < shapeCount; ++i) {
    if (asShapes)
      shapes[std::size_t(i)]->flags |= kObjectParticleShape;
    else
      shapes[std::size_t(i)]->flags &= std::uint8_t(~kObjectParticleShape);
  }
}

std::int32_t ParticleSystem::recordLimit() const { return std::min(maximum, kMaxRecords); }

// Position with the velocity before this step, then velocity, angle and alpha. A particle in
// its first fadeintime seconds fades in; after that it fades out at the rate that would take
// it from initfade to 0 over the rest of a short lifetime.
void ParticleSystem::advance(Particle& p, float now, float dt) const {
  p.position += p.velocity * dt;
  p.velocity += gravity * dt;
  p.angle += p.spin * dt;
  if (fadeintime > 0 && p.deathTime - now > lifetime - fadeintime)
    p.alpha += initfade / fadeintime * dt;
  else
    p.alpha -= initfade / (lifetime - fadeintime - lifetimevar) * dt;
}

// The draws per particle, in this order: lifetime; velocity z, y, x; position z, y, x; the
// shape; for meshes the axis z, y, x, then angle and spin.
void ParticleSystem::birth(Particle& p, float now, CrtRandom& random) const {
  p.alive = true;
  p.deathTime = now + lifetime + randomSpread(random, lifetimevar);
  p.alpha = fadeintime > 0 ? 0 : (p.deathTime - now) / lifetime * initfade;
  const float vz = randomSpread(random, velocityVar[2]);
  const float vy = randomSpread(random, velocityVar[1]);
  const float vx = randomSpread(random, velocityVar[0]);
  p.velocity = velocity + Vector{vx, vy, vz};
  const float pz = randomSpread(random, positionvar[2]);
  const float py = randomSpread(random, positionvar[1]);
  const float px = randomSpread(random, positionvar[0]);
  p.position = offset + Vector{px, py, pz};
  p.shape = shapes[std::size_t(random.next() % shapeCount)];
  if (p.shape->type != kObjectMesh && p.shape->type != kObjectFurMesh) return;
  const float az = randomSpread(random, 1);
  const float ay = randomSpread(random, 1);
  const float ax = randomSpread(random, 1);
  p.axis = {ax, ay, az};
  p.axis.normalize();
  if (minrot == 0 && maxrot == 0) {
    p.angle = 0;
    p.spin = 0;
    return;
  }
  p.angle = randomSpread(random, 3.1415927f);
  p.spin = minrot + std::fabs(randomSpread(random, maxrot - minrot));
}

void ParticleSystem::emit(int n, float now, CrtRandom& random) {
  if (shapeCount == 0) reportError("cannot generate particles w/o shapes!");
  const std::int32_t limit = recordLimit();
  if (std::int64_t(liveCount) + n > limit) n = limit - liveCount;
  if (n <= 0) return;
  if (particles.capacity() < std::size_t(limit)) particles.reserve(std::size_t(limit));
  std::size_t free = 0;  // records before it are alive: the search goes on from there
  for (int i = 0; i < n; ++i) {
    while (free < particles.size() && particles[free].alive) ++free;
    if (free == particles.size()) particles.emplace_back();
    birth(particles[free], now, random);
  }
  liveCount += n;
}

void ParticleSystem::update(float now, float dt, CrtRandom& random) {
  for (Particle& p : particles) {
    if (!p.alive) continue;
    advance(p, now, dt);
    if (p.deathTime > now) continue;
    p.alive = false;
    --liveCount;
  }
  emitCarry += generate * dt;
  if (!(emitCarry >= 1)) return;
  emit(truncToInt(emitCarry), now, random);
  emitCarry = std::fmod(emitCarry, 1.0f);
}
