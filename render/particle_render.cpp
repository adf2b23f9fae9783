// Particle lights and particle drawing.
#include "render/particle_render.h"

#include <GL/gl.h>

#include <cmath>

#include "core/report.h"
#include "model/matrix.h"
#include "render/light_setup.h"

namespace {

bool isMesh(const Object3D& shape) { return shape.type == kObjectMesh || shape.type == kObjectFurMesh; }

float particleOpacity(const Particle& p, float viewerOpacity) { return particleAlpha(p.alpha) * viewerOpacity; }

// Pushes the modelview matrix and moves the shape from where it stands onto the particle,
// turned by the particle's angle about its axis.
void placeShape(const Particle& p, const Object3D& shape) {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(p.position.x, p.position.y, p.position.z);
  glRotatef(p.angle * 180.0f, p.axis.x, p.axis.y, p.axis.z);
  glTranslatef(-shape.position.x, -shape.position.y, -shape.position.z);
}

void drawMeshParticle(const Particle& p, float viewerOpacity, const MeshDrawContext& context) {
  Mesh& mesh = static_cast<Mesh&>(*p.shape);
  placeShape(p, mesh);
  drawMesh(mesh, particleOpacity(p, viewerOpacity), context);
  glPopMatrix();
}

// What placeShape does to the modelview matrix, in the engine's matrices: glRotatef turns
// counter-clockwise by degrees, Matrix::rotation clockwise by radians (and not at all below a
// thousandth of a radian, where glRotatef turns by less than 0.06 degrees).
Matrix placement(const Particle& p, const Object3D& shape) {
  return Matrix::translation(-shape.position)
      .then(Matrix::rotation(p.axis, -p.angle * float(M_PI)))
      .then(Matrix::translation(p.position));
}

// Calls `draw` for each live particle from `first` on that shows the same shape as the one at
// `first`; dead records between them draw nothing and do not end the run. Returns where the
// run ended.
template <typename Draw>
std::size_t forEachInRun(const std::vector<Particle>& particles, std::size_t first, Draw draw) {
  const Object3D* shape = particles[first].shape;
  std::size_t i = first;
  for (; i < particles.size(); ++i) {
    const Particle& p = particles[i];
    if (!p.alive) continue;
    if (p.shape != shape) break;
    draw(p);
  }
  return i;
}

// A run of copies of one mesh shares one material set-up, and where the picture stays the same
// one draw: a rain of hundreds of drops costs one draw, not hundreds of matrix changes and
// draws. Returns where the run ended.
std::size_t drawMeshRun(const std::vector<Particle>& particles, std::size_t first, float viewerOpacity,
                        const MeshDrawContext& context) {
  Mesh& mesh = static_cast<Mesh&>(*particles[first].shape);
  const MeshCopies copies(mesh, particleOpacity(particles[first], viewerOpacity), context);
  if (!copies.batchable())
    return forEachInRun(particles, first, [&](const Particle& p) {
      placeShape(p, mesh);
      copies.draw(particleOpacity(p, viewerOpacity));
      glPopMatrix();
    });
  MeshBatch& batch = context.buffers.particleCopies;
  batch.begin(mesh);
  const std::size_t end = forEachInRun(
      particles, first, [&](const Particle& p) { batch.add(placement(p, mesh), particleOpacity(p, viewerOpacity)); });
  batch.flush();
  return end;
}

// The flare step draws no geometry; it runs where the particle is, as for any light.
void drawLightParticle(const Particle& p, float now) {
  Light& light = static_cast<Light&>(*p.shape);
  glPushMatrix();
  glTranslatef(p.position.x - light.position.x, p.position.y - light.position.y, p.position.z - light.position.z);
  drawFlare(light, now);
  glPopMatrix();
}

// Draws the particle at `i`, or the run of mesh copies that starts there; returns the index
// after what was drawn.
std::size_t drawFrom(const std::vector<Particle>& particles, std::size_t i, float now, float viewerOpacity,
                     const MeshDrawContext& context) {
  const Particle& p = particles[i];
  if (!p.alive) return i + 1;
  if (p.shape->type == kObjectLight) drawLightParticle(p, now);
  if (!isMesh(*p.shape)) return i + 1;
  if (copiesShareMaterial(static_cast<const Mesh&>(*p.shape)))
    return drawMeshRun(particles, i, viewerOpacity, context);
  drawMeshParticle(p, viewerOpacity, context);
  return i + 1;
}

}  // namespace

void setupParticleLights(ParticleSystem& system, int& lightCount) {
  if (system.particles.empty()) return;
  system.markShapes(false);
  for (const Particle& p : system.particles) {
    if (!p.alive || p.shape->type != kObjectLight) continue;
    Light& light = static_cast<Light&>(*p.shape);
    setupLightAt(light, lightCount, p.position - light.position);
  }
  system.markShapes(true);
}

void drawParticles(ParticleSystem& system, float now, float viewerOpacity, const MeshDrawContext& context) {
  if (system.particles.empty()) return;
  if (system.shapeCount == 0) reportError("ParticleSystem found w/o shapes");
  system.markShapes(false);
  const std::vector<Particle>& particles = system.particles;
  for (std::size_t i = 0; i < particles.size();) i = drawFrom(particles, i, now, viewerOpacity, context);
  system.markShapes(true);
}
