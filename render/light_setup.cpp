// OpenGL lights and the flare step.
#include "render/light_setup.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// Once eight lights have been taken, every further light is skipped, whatever its settings.
bool qualifies(const Light& light, int lightCount) {
  return lightCount < kMaxGLLights && light.active && light.lum > 0 && light.type == kObjectLight &&
         !light.isParticleShape();
}

void setAttenuation(GLenum gl, const Light& light) {
  // With fall-off, intensity drops linearly with distance: lum 2 and fostart 5 give a linear term
  // of 0.1. Without it the constant term is 1 / lum, so lum 0.5 gives 2.
  const bool fallOff = light.fostart > 0 && !light.spot;
  glLightf(gl, GL_CONSTANT_ATTENUATION, fallOff ? 0.0f : 1.0f / light.lum);
  glLightf(gl, GL_LINEAR_ATTENUATION, fallOff ? 1.0f / (light.lum * light.fostart) : 0.0f);
  glLightf(gl, GL_QUADRATIC_ATTENUATION, 0.0f);
}

// OpenGL refuses a cut-off beyond 90 degrees (other than 180) and an exponent beyond 128 and
// would keep the previous light's values, so both are held in range.
void setSpot(GLenum gl, const Light& light) {
  if (!light.spot) {
    // A cut-off of 180 makes the GL light a plain point light, clearing the spot settings that an
    // earlier light left on it.
    glLightf(gl, GL_SPOT_CUTOFF, 180.0f);
    return;
  }
  const float direction[3] = {light.spotDirection.x, light.spotDirection.y, light.spotDirection.z};
  glLightfv(gl, GL_SPOT_DIRECTION, direction);
  // spotAngle spans the whole cone, so it is halved: 60 gives a cut-off of 30.
  glLightf(gl, GL_SPOT_CUTOFF, std::clamp(light.spotAngle * 0.5f, 0.0f, 90.0f));
  // For example, lum 1 with fostart 0.5 gives 200, which is clamped to 128.
  const float exponent = light.fostart > 0 ? 100.0f / (light.lum * light.fostart) : 1.0f;
  glLightf(gl, GL_SPOT_EXPONENT, std::clamp(exponent, 0.0f, 128.0f));
}

}  // namespace

void setupLight(Light& light, int& lightCount) {
  if (!qualifies(light, lightCount)) return;
  const GLenum gl = GLenum(GL_LIGHT0 + lightCount);
  const float white[4] = {1, 1, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
  glEnable(gl);
  glLightfv(gl, GL_SPECULAR, white);
  float diffuse[4] = {light.color[0], light.color[1], light.color[2], 1};
  // The negated test also turns a NaN channel into 0.
  for (float& c : diffuse)
    if (!(c > 0)) c = 0;
  glLightfv(gl, GL_DIFFUSE, diffuse);
  const float position[4] = {light.position.x, light.position.y, light.position.z, light.position.w};
  glLightfv(gl, GL_POSITION, position);
  setAttenuation(gl, light);
  setSpot(gl, light);
  ++lightCount;
}

void setupLightAt(Light& light, int& lightCount, const Vector& offset) {
  light.position += offset;
  setupLight(light, lightCount);
  light.position -= offset;
}

void drawFlare(Light& light, float t) {
  if (light.isParticleShape()) return;
  light.placeForTime(t);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // A size that is zero, negative or NaN leaves depth writes and blending as they were.
  if (!(light.size > 0)) return;
  glDepthMask(GL_FALSE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glDisable(GL_ALPHA_TEST);
}
