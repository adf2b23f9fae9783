// Particle systems in the render pass: the lights carried by particles and drawing each live
// particle as a copy of its shape. Emission and motion are the system's own (model/).
#pragma once

#include "model/particle_system.h"
#include "render/mesh_draw.h"

// Sets up an OpenGL light for each live particle whose shape is a light, shining from the
// particle, while fewer than eight are taken. Expects: the camera's modelview matrix.
void setupParticleLights(ParticleSystem& system, int& lightCount);
// Draws every live particle in list order: a mesh shape moved onto the particle and turned by
// its angle about its axis, its opacity times the particle's alpha (clamped to 0..1) times
// `viewerOpacity`; a light shape runs its flare step there. Copies of one mesh in a row are
// gathered in the context's particle copies and drawn at once where that gives the same
// picture. Fatal "ParticleSystem found w/o shapes" for a system with records but no shape.
// Expects: the camera's modelview matrix, fog off. Leaves: what the shapes' draws leave.
void drawParticles(ParticleSystem& system, float now, float viewerOpacity, const MeshDrawContext& context);
