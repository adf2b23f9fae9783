// OpenGL lights from scene lights: which lights qualify, attenuation, spot settings, colour,
// the eight-light limit, and the lights switched off by the pass.
#include <GL/gl.h>

#include "render/light_setup.h"
#include "tests/render/render_fixture.h"

namespace {

std::unique_ptr<Light> makeLight(float lum = 1, float fostart = -1) {
  auto light = std::make_unique<Light>();
  light->active = true;
  light->lum = lum;
  light->fostart = fostart;
  return light;
}

float lightValue(int n, GLenum name) {
  float v[4] = {};
  glGetLightfv(GLenum(GL_LIGHT0 + n), name, v);
  return v[0];
}

TEST_F(RenderTest, LightAttenuationAndSpotSettings) {
  struct Case {
    float lum, fostart;
    bool spot;
    float constant, linear, cutoff, exponent;
  } cases[] = {
      {0.5f, 100, false, 0, 0.02f, 180, -1},
      {0.5f, -1, false, 2, 0, 180, -1},
      {1, 100, true, 1, 0, 45, 1},        // a spot keeps the constant strength
      {1, -1, true, 1, 0, 45, 1},
      {0.5f, 1, true, 2, 0, 45, 128},     // 100 / 0.5 held at the largest exponent
  };
  for (const Case& c : cases) {
    auto light = makeLight(c.lum, c.fostart);
    light->spot = c.spot;
    light->spotAngle = 90;
    light->spotDirection = {0, -1, 0};
    int count = 0;
    setupLight(*light, count);
    ASSERT_EQ(count, 1);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FLOAT_EQ(lightValue(0, GL_CONSTANT_ATTENUATION), c.constant);
    EXPECT_FLOAT_EQ(lightValue(0, GL_LINEAR_ATTENUATION), c.linear);
    EXPECT_FLOAT_EQ(lightValue(0, GL_QUADRATIC_ATTENUATION), 0);
    EXPECT_FLOAT_EQ(lightValue(0, GL_SPOT_CUTOFF), c.cutoff);
    if (c.exponent >= 0) EXPECT_FLOAT_EQ(lightValue(0, GL_SPOT_EXPONENT), c.exponent);
  }
}

TEST_F(RenderTest, LightsThatDoNotQualifyTakeNoOpenGLLight) {
  auto off = makeLight(0);
  auto negative = makeLight(-1);
  auto inactive = makeLight();
  inactive->active = false;
  auto shape = makeLight();
  shape->flags = kObjectParticleShape;
  for (Light* light : {off.get(), negative.get(), inactive.get(), shape.get()}) {
    int count = 3;
    setupLight(*light, count);
    EXPECT_EQ(count, 3);
  }
  auto ninth = makeLight();
  int count = kMaxGLLights;
  setupLight(*ninth, count);
  EXPECT_EQ(count, kMaxGLLights);
}

TEST_F(RenderTest, LightColourAndPosition) {
  auto light = makeLight();
  light->color[0] = -0.5f;
  light->color[1] = 0.25f;
  light->position = {1, 2, 3};
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  int count = 0;
  setupLight(*light, count);
  float diffuse[4], position[4], ambient[4];
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
  EXPECT_EQ(diffuse[0], 0.0f);
  EXPECT_EQ(diffuse[1], 0.25f);
  EXPECT_EQ(diffuse[3], 1.0f);
  EXPECT_EQ(position[0], 1.0f);
  EXPECT_EQ(position[2], 3.0f);
  EXPECT_EQ(position[3], 1.0f);
  EXPECT_EQ(ambient[0], 1.0f);

  setupLightAt(*light, count, {10, 0, 0});
  glGetLightfv(GL_LIGHT1, GL_POSITION, position);
  EXPECT_EQ(position[0], 11.0f);
  EXPECT_EQ(light->position.x, 1.0f);
}

// Ten active lights take GL_LIGHT0 to GL_LIGHT7; with three, lights 3 to 7 are switched off.
TEST_F(RenderTest, PassTakesAtMostEightLightsAndSwitchesOffTheRest) {
  addViewer();
  for (int i = 0; i < 10; ++i) scene.lights.push_back(makeLight());
  render();
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(glIsEnabled(GLenum(GL_LIGHT0 + i))) << i;
  scene.lights.resize(3);
  render();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(glIsEnabled(GLenum(GL_LIGHT0 + i)), i < 3) << i;
}

// A lit mesh facing a white light far behind the camera takes its diffuse colour; its ambient
// adds directly, as the light model's ambient is white.
TEST_F(RenderTest, LitMeshTakesDiffuseAndAmbient) {
  addViewer();
  Mesh& quad = addQuad(-5, -5, 5, 5, -10, {0.5f, 0, 0});
  quad.lighted = true;
  quad.ambient[2] = 0.25f;
  scene.lights.push_back(makeLight());
  scene.lights[0]->position = scene.lights[0]->basePosition = {0, 0, 1000};
  hasLights = true;
  render();
  savePng("lit_quad");
  expectNear(pixel(32, 24), {128, 0, 64});
}

// The set-up of a pass uses the placing of the previous pass; the flare step then places the
// light for t (here by its position track), and the next set-up starts from that.
TEST_F(RenderTest, FlareStepPlacesTheLightForTheNextPass) {
  addViewer();  // the identity view: OpenGL keeps the positions as given
  auto light = makeLight();
  Animation track;
  track.type = kAnimationPosition;
  track.length = 1;
  track.allocKeys(2);
  track.insertKey(0, {10, 0, 0}, 0);
  track.insertKey(1, {20, 0, 0}, 0);
  light->addAnimation(track);
  light->position = light->basePosition = {1, 0, 0};
  scene.lights.push_back(std::move(light));
  const Light& placed = *scene.lights[0];
  render(1);
  EXPECT_EQ(lightValue(0, GL_POSITION), 1.0f);
  EXPECT_EQ(placed.position.x, 20.0f);
  render(0);
  EXPECT_EQ(lightValue(0, GL_POSITION), 20.0f);
  EXPECT_EQ(placed.position.x, 10.0f);
  EXPECT_EQ(placed.basePosition.x, 1.0f);
}

}  // namespace
