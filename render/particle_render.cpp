// Particle lights and particle drawing.
#include "render/particle_render.h"

#include <GL/gl.h>

#include "core/report.h"
#include "render/light_setup.h"
#include "render/mesh_draw.h"

namespace {

bool isMesh(const Object3D& shape) { return shape.type == kObjectMesh || shape.type == kObjectFurMesh; }

void drawMeshParticle(const Particle& p, bool hasLights, float opacity) {
  Mesh& mesh = static_cast<Mesh&>(*p.shape);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(p.position.x, p.position.y, p.position.z);
  glRotatef(p.angle * 180.0f, p.axis.x, p.axis.y, p.axis.z);
  glTranslatef(-mesh.position.x, -mesh.position.y, -mesh.position.z);
  drawMesh(mesh, hasLights, opacity);
  glPopMatrix();
}

// The flare step draws no geometry; it runs where the particle is, as for any light.
void drawLightParticle(const Particle& p, float now) {
  Light& light = static_cast<Light&>(*p.shape);
  glPushMatrix();
  glTranslatef(p.position.x - light.position.x, p.position.y - light.position.y, p.position.z - light.position.z);
  drawFlare(light, now);
  glPopMatrix();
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

void drawParticles(ParticleSystem& system, bool hasLights, float now, float viewerOpacity) {
  if (system.particles.empty()) return;
  if (system.shapeCount == 0) reportError("ParticleSystem found w/o shapes");
  system.markShapes(false);
  for (const Particle& p : system.particles) {
    if (!p.alive) continue;
    if (isMesh(*p.shape))
      drawMeshParticle(p, hasLights, particleAlpha(p.alpha) * viewerOpacity);
    else if (p.shape->type == kObjectLight)
      drawLightParticle(p, now);
  }
  system.markShapes(true);
}
