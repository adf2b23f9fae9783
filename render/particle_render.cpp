// Particle systems: hooks of the render pass, to be filled with the particle behaviour.
#include "render/particle_render.h"

void updateParticles(ParticleSystem&, float, float) {}

void setupParticleLights(ParticleSystem&, int&) {}

void drawParticles(ParticleSystem&, const Viewer&, bool, float, float) {}
