// Lights of a 3D scene in OpenGL: turning a Light into one fixed-function light, and the
// light's step of the flare pass.
#pragma once

#include "model/light.h"

constexpr int kMaxGLLights = 8;

// Takes OpenGL light GL_LIGHT0 + lightCount for `light` and raises lightCount, unless eight are
// taken already, the light is not active, its lum is not above 0, it is not a light or it is
// a particle shape (then nothing changes).
// Expects: the modelview matrix the light position is given in (the camera's).
// Leaves: GL_LIGHT_MODEL_AMBIENT white; the light enabled with white specular, its colour as
// diffuse, its position, attenuation and spot settings.
void setupLight(Light& light, int& lightCount);
// setupLight with the light moved by `offset` for the call (lights carried by particles).
void setupLightAt(Light& light, int& lightCount, const Vector& offset);

// The flare step at time t: animates the light and carries it into world space, ready for
// the next pass's set-up. No flare geometry is drawn. Particle shapes are skipped.
// Expects: nothing.
// Leaves: lighting, culling and texture generation off, GL_TEXTURE_2D on with GL_MODULATE on
// the selected unit; when the light has a flare size, also depth writes off, additive blending
// (GL_SRC_ALPHA, GL_ONE) and the alpha test off. The render pass resets these at its end.
void drawFlare(Light& light, float t);
