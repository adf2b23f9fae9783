// Particle systems in the render pass: drawn after the meshes and without fog, at the
// particles' positions instead of the shapes' own, faded by their alpha; lights carried by
// particles; no shapes with records is fatal.
#include <GL/gl.h>
#include <gmock/gmock.h>

#include "core/crt_random.h"
#include "render/particle_render.h"
#include "tests/render/render_fixture.h"

namespace {

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

class ParticleDrawTest : public RenderTest {
 protected:
  // A 4 x 4 shape quad standing at x = 20 (outside the view), turned into a particle system
  // with one particle that does not move, turn or fade, born at `at` on the first frame.
  ParticleSystem& addSystem(const Vector& at, const std::array<float, 3>& color, std::uint8_t drawMode) {
    Mesh& shape = addQuad(18, -2, 22, 2, -30, color);
    shape.position = {20, 0, -30};
    shape.drawMode = drawMode;
    auto system = std::make_unique<ParticleSystem>();
    system->addShape(shape);
    system->offset = at;
    system->velocity = {0, 0, 0};
    system->gravity = {0, 0, 0};
    for (float& v : system->velocityVar) v = 0;
    system->lifetime = 10;
    system->lifetimevar = 0;
    system->minrot = system->maxrot = 0;
    system->maximum = 1;
    system->generate = 10;
    scene.particleSystems.push_back(std::move(system));
    return *scene.particleSystems.back();
  }
};

// A red mesh deep in blue fog, and an additive green particle on it: the particle is added
// after the mesh, unfogged; the shape itself is not drawn where it stands.
TEST_F(ParticleDrawTest, ParticlesComeAfterTheMeshesAndUnfogged) {
  addViewer();
  addQuad(-60, -40, 60, 40, -30, {1, 0, 0});
  addSystem({0, 0, -30}, {0, 1, 0}, kDrawAdd);
  scene.fog = std::make_unique<Fog>();
  scene.fog->start = 1;
  scene.fog->end = 5;
  scene.fog->color[0] = scene.fog->color[1] = 0;
  scene.fog->color[2] = 1;
  frame.demoTime = 0.1f;
  frame.frameDelta = 0.1f;
  render();
  savePng("particle_unfogged");
  expectNear(pixel(32, 24), {0, 255, 255});  // fogged mesh plus the particle's pure green
  expectNear(pixel(5, 5), {0, 0, 255});
  EXPECT_EQ(scene.particleSystems[0]->liveCount, 1);
  EXPECT_TRUE(scene.meshes[1]->flags & kObjectParticleShape);
}

// The particle's alpha scales the shape's opacity and is clamped to 1.
TEST_F(ParticleDrawTest, AlphaFadesTheShape) {
  addViewer();
  ParticleSystem& system = addSystem({0, 0, -30}, {1, 1, 1}, kDrawNormal);
  const struct {
    float alpha;
    int grey;
  } cases[] = {{0.5f, 128}, {3.0f, 255}, {-1.0f, 0}};
  system.emit(1, 0, sharedRandom());
  system.generate = 0;
  for (const auto& c : cases) {
    clear();
    system.particles[0].alpha = c.alpha;
    render();
    expectNear(pixel(32, 24), {c.grey, c.grey, c.grey});
  }
}

// Four records in a row across the view, at x = -12, -4, 4 and 12; the system emits no more.
std::vector<Particle>& placeInRow(ParticleSystem& system) {
  system.maximum = 4;
  system.emit(4, 0, sharedRandom());
  system.generate = 0;
  const float xs[] = {-12, -4, 4, 12};
  for (int i = 0; i < 4; ++i) system.particles[i].position = {xs[i], 0, -30};
  return system.particles;
}

// Copies of one shape drawn in a row share the material, yet each keeps its own alpha; a dead
// record in between draws nothing, and a particle of another shape shows that shape.
TEST_F(ParticleDrawTest, EachParticleOfARunKeepsItsAlphaAndShape) {
  addViewer();
  ParticleSystem& system = addSystem({0, 0, -30}, {1, 1, 1}, kDrawNormal);
  Mesh& red = addQuad(18, -2, 22, 2, -30, {1, 0, 0});
  red.position = {20, 0, -30};
  system.addShape(red);
  std::vector<Particle>& p = placeInRow(system);
  Object3D* white = system.shapes[0];
  const struct {
    Object3D* shape;
    bool alive;
    float alpha;
  } row[] = {{white, true, 0.5f}, {white, false, 1}, {&red, true, 1}, {white, true, 0.25f}};
  for (int i = 0; i < 4; ++i) {
    p[i].shape = row[i].shape;
    p[i].alive = row[i].alive;
    p[i].alpha = row[i].alpha;
  }
  render();
  savePng("particle_run");
  expectNear(pixel(19, 24), {128, 128, 128});
  expectNear(pixel(28, 24), {0, 0, 0});
  expectNear(pixel(36, 24), {255, 0, 0});
  expectNear(pixel(45, 24), {64, 64, 64});
}

// A screen-mapped shape takes its texture from where each particle is on the screen: a texture
// red on its left half and green on its right, scaled so that the left particle falls on green
// and the right one on red.
TEST_F(ParticleDrawTest, ScreenMappedShapesFollowEachParticle) {
  addViewer();
  ParticleSystem& system = addSystem({0, 0, -30}, {1, 1, 1}, kDrawNormal);
  Mesh& shape = static_cast<Mesh&>(*system.shapes[0]);
  shape.texture = std::int32_t(makeTexture(2, 1, {{255, 0, 0, 255}, {0, 255, 0, 255}}));
  shape.mapping = kMappingScreen;
  shape.uvScale[0] = 0.05f;
  std::vector<Particle>& p = placeInRow(system);
  p[1].alive = p[2].alive = false;
  render();
  expectNear(pixel(19, 24), {0, 255, 0});
  expectNear(pixel(45, 24), {255, 0, 0});
}

TEST_F(ParticleDrawTest, ParticleTurnsByItsAngleAboutItsAxis) {
  addViewer();
  ParticleSystem& system = addSystem({0, 0, -30}, {1, 1, 1}, kDrawNormal);
  system.generate = 0;
  system.emit(1, 0, sharedRandom());
  Particle& p = system.particles[0];
  p.axis = {1, 0, 0};
  p.angle = 0.5f;  // 90 degrees: the quad is seen edge-on
  render();
  EXPECT_LE(countInColumn(32, {255, 255, 255}), 1);
  p.axis = {0, 0, 1};
  clear();
  render();
  EXPECT_GE(countInColumn(32, {255, 255, 255}), 4);
}

// A light carried by a particle shines from the particle: a lit quad is bright only with it.
TEST_F(ParticleDrawTest, LightsRideOnParticles) {
  addViewer();
  hasLights = true;
  Mesh& wall = addQuad(-3, -3, 3, 3, -30, {1, 1, 1});  // small: lit per vertex as at its centre
  wall.lighted = true;
  auto light = std::make_unique<Light>();
  light->active = true;
  light->position = light->basePosition = {0, 0, 1000};  // behind the camera: lights the wall alone
  scene.lights.push_back(std::move(light));
  Light& carried = *scene.lights.back();
  auto system = std::make_unique<ParticleSystem>();
  system->addShape(carried);
  system->offset = {0, 0, -20};
  system->positionvar[0] = 0;
  system->maximum = 1;
  system->generate = 10;
  scene.particleSystems.push_back(std::move(system));
  frame.frameDelta = 0.1f;
  render();
  savePng("particle_light");
  EXPECT_GT(pixel(32, 24)[0], 200);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  GLfloat position[4];
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  EXPECT_NEAR(position[2], scene.particleSystems[0]->particles[0].position.z, 1e-3f);
  EXPECT_EQ(carried.position.z, 1000);  // the light itself stays where it was

  scene.particleSystems[0]->particles[0].alive = false;
  scene.particleSystems[0]->liveCount = 0;
  scene.particleSystems[0]->generate = 0;
  clear();
  render();
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));  // the light itself is a particle shape
}

TEST_F(ParticleDrawTest, RecordsWithoutShapesAreFatal) {
  ParticleSystem system;
  system.particles.resize(1);
  EXPECT_EXIT(drawParticles(system, 0, 1, {buffers, false, std::nullopt}), ExitedWithCode(255),
              HasSubstr("ParticleSystem found w/o shapes"));
}

}  // namespace
