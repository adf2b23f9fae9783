// Particle-system shapes.
#include "model/particle_system.h"

#include "core/report.h"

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
