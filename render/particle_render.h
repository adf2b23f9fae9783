// Particle systems in the render pass: moving, fading and emitting particles, the lights
// carried by particles, and drawing each particle as a copy of its shape.
//
// These are the hooks the render pass calls; the particle behaviour itself (emission, motion,
// fading, drawing the shapes) is not built yet, so for now a system neither changes nor draws.
#pragma once

#include "model/particle_system.h"
#include "model/viewer.h"

// Advances `system` to demo time `now` by `dt` seconds.
void updateParticles(ParticleSystem& system, float now, float dt);
// Sets up an OpenGL light for each live particle whose shape is a light, while fewer than
// eight are taken. Expects: the camera's modelview matrix.
void setupParticleLights(ParticleSystem& system, int& lightCount);
// Draws every live particle, billboards along the viewer's axes.
// Expects: the camera's modelview matrix, fog off. Leaves: what the shapes' draws leave.
void drawParticles(ParticleSystem& system, const Viewer& viewer, bool hasLights, float now, float viewerOpacity);
