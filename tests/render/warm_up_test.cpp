// The driver warm-up of a 3D scene: it draws every mesh and particle shape through the real
// drawing code, yet leaves the OpenGL state, the frame buffer and the scene model exactly as it
// found them, and skips particle systems that have no mesh to show.
#include <GL/gl.h>

#include <cstring>

#include "core/crt_random.h"
#include "render/warm_up.h"
#include "tests/render/render_fixture.h"
#include "tests/support/gl_state.h"

namespace {

using Texel = std::array<unsigned char, 4>;

// The per-mesh fields a draw may write or move, as they stand.
struct MeshState {
  float ambient[4];
  std::vector<float> vertices;
  std::uint8_t flags;
};

MeshState stateOf(const Mesh& m) {
  MeshState s{{}, m.vertexArray, m.flags};
  std::memcpy(s.ambient, m.ambient, sizeof s.ambient);
  return s;
}

void expectSame(const MeshState& a, const MeshState& b, const std::string& mesh) {
  EXPECT_EQ(std::memcmp(a.ambient, b.ambient, sizeof a.ambient), 0) << mesh;
  EXPECT_EQ(a.vertices, b.vertices) << mesh;
  EXPECT_EQ(a.flags, b.flags) << mesh;
}

bool same(const Vector& a, const Vector& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

bool same(const Particle& a, const Particle& b) {
  return a.deathTime == b.deathTime && same(a.velocity, b.velocity) && same(a.position, b.position) &&
         a.shape == b.shape && same(a.axis, b.axis) && a.angle == b.angle && a.spin == b.spin &&
         a.alive == b.alive && a.alpha == b.alpha;
}

class WarmUpTest : public RenderTest {
 protected:
  // Every kind of draw the pass makes: lit and unlit, all draw modes, both texture units with
  // the add environment, sphere and screen mappings, fur in both modes, fog, lights, and
  // particle systems with mesh, fur and light shapes (one with live particles, one with only a
  // light, one with no shape at all).
  void buildScene() {
    addViewer();
    const GLint red = GLint(makeTexture(2, 2, std::vector<Texel>(4, Texel{255, 0, 0, 255})));
    const GLint green = GLint(makeTexture(2, 2, std::vector<Texel>(4, Texel{0, 255, 0, 128})));
    auto light = std::make_unique<Light>();
    light->active = true;
    light->position = {0, 10, 0};
    light->basePosition = light->position;
    scene.lights.push_back(std::move(light));
    hasLights = true;
    scene.fog = std::make_unique<Fog>();

    Mesh& lit = addQuad(-30, -20, 30, 20, -40, {0.8f, 0.8f, 0.8f});
    lit.lighted = true;
    lit.texture = red;
    lit.ambient[0] = -0.5f;  // clamped by a draw
    lit.shininess = 0.5f;
    lit.shinestrength = 1;
    for (std::uint8_t mode : {kDrawAdd, kDrawSub, kDrawMask, kDrawWire})
      addQuad(-5, -5, 5, 5, -20, {0.2f, 0.4f, 0.6f}).drawMode = mode;
    Mesh& screen = addQuad(-5, -5, 5, 5, -15, {1, 1, 1});
    screen.mapping = kMappingScreen;
    screen.texture = red;
    Mesh& layered = addQuad(-5, -5, 5, 5, -12, {1, 1, 1});
    layered.texture = red;
    layered.texture2 = green;
    layered.textureEnv = kTextureEnvAdd;
    layered.mapping2 = kMappingSphere;
    for (bool scale : {true, false}) {
      Mesh& fur = addQuad(-8, -8, 8, 8, -25, {0.5f, 1, 0.5f});
      fur.type = kObjectFurMesh;
      fur.furScale = scale;
      fur.furTexture = green;
    }

    Mesh& drop = addQuad(18, -1, 22, 1, -30, {0.6f, 0.7f, 1});
    drop.drawMode = kDrawAdd;
    Mesh& rock = addQuad(18, -2, 22, 2, -30, {1, 1, 1});
    rock.lighted = true;
    Mesh& furBall = addQuad(18, -3, 22, 3, -30, {1, 1, 1});
    furBall.type = kObjectFurMesh;
    furBall.furTexture = green;
    auto carried = std::make_unique<Light>();
    carried->active = true;
    Light& lamp = *carried;
    scene.lights.push_back(std::move(carried));

    auto rain = std::make_unique<ParticleSystem>();
    for (Object3D* shape : {static_cast<Object3D*>(&drop), static_cast<Object3D*>(&rock),
                            static_cast<Object3D*>(&furBall), static_cast<Object3D*>(&lamp)})
      rain->addShape(*shape);
    CrtRandom own(7);
    rain->emit(6, 0.5f, own);
    rain->emitCarry = 0.25f;
    scene.particleSystems.push_back(std::move(rain));
    auto lampsOnly = std::make_unique<ParticleSystem>();
    lampsOnly->addShape(lamp);
    scene.particleSystems.push_back(std::move(lampsOnly));
    scene.particleSystems.push_back(std::make_unique<ParticleSystem>());
  }

  void warmUp() {
    const WarmUpScope scope;
    warmUpMeshes(scene, hasLights, buffers);
    for (auto& system : scene.particleSystems) warmUpParticles(scene, *system, hasLights, buffers);
  }
};

// State the 2D functions and the pass would never leave: every kind of setting differs from
// what the warm-up uses, so that anything it fails to put back shows. The projection brings the
// scene into view, so that a draw reaching the frame buffer would show too.
void setUnusualState() {
  glViewport(3, 2, 50, 40);
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, 60, 44);
  glBlendFunc(GL_ONE, GL_ZERO);
  glDepthFunc(GL_GREATER);
  glDepthMask(GL_FALSE);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NOTEQUAL, 3, 0x0f);
  glStencilOp(GL_INCR, GL_DECR, GL_INVERT);
  glShadeModel(GL_FLAT);
  glLineWidth(3);
  glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
  glEnable(GL_FOG);
  glFogf(GL_FOG_START, 3);
  glEnable(GL_LIGHT5);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-40, 40, -30, 30, 1, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(1, 2, 3);
  static const float colours[16] = {};
  glColorPointer(4, GL_FLOAT, 0, colours);
  glEnableClientState(GL_COLOR_ARRAY);
  glActiveTexture(GL_TEXTURE1);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glScalef(2, 3, 4);
  glEnable(GL_TEXTURE_GEN_S);
  glActiveTexture(GL_TEXTURE0);
  glRotatef(30, 0, 0, 1);
  glActiveTexture(GL_TEXTURE1);
  glClientActiveTexture(GL_TEXTURE1);
}

void restoreFixtureState() {
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_FOG);
  glDisable(GL_LIGHT5);
  glShadeModel(GL_SMOOTH);
  glLineWidth(1);
  glDisableClientState(GL_COLOR_ARRAY);
  glActiveTexture(GL_TEXTURE1);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glDisable(GL_TEXTURE_GEN_S);
  glActiveTexture(GL_TEXTURE0);
  glLoadIdentity();
  glClientActiveTexture(GL_TEXTURE0);
  glMatrixMode(GL_MODELVIEW);
}

// A picture with different colours, depths and stencil values in its four quarters.
void paintQuarters() {
  glEnable(GL_SCISSOR_TEST);
  for (int i = 0; i < 4; ++i) {
    glScissor((i % 2) * 32, (i / 2) * 24, 32, 24);
    glClearColor(0.25f * float(i), 1 - 0.25f * float(i), 0.5f, 1);
    glClearDepth(0.2 * (i + 1));
    glClearStencil(i + 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  glClearDepth(1);
  glClearStencil(0);
  glDisable(GL_SCISSOR_TEST);
}

TEST_F(WarmUpTest, LeavesTheOpenGLStateAndTheFrameBufferAsItFoundThem) {
  buildScene();
  paintQuarters();
  setUnusualState();
  const GLStateSnapshot state = glStateSnapshot();
  const FrameBufferSnapshot pixels = frameBufferSnapshot(kWidth, kHeight);
  warmUp();
  const GLStateSnapshot after = glStateSnapshot();
  for (const auto& [name, values] : state) EXPECT_EQ(after.at(name), values) << name;
  EXPECT_TRUE(frameBufferSnapshot(kWidth, kHeight) == pixels);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  restoreFixtureState();
}

// Nothing the show computes moves: meshes, particle records, lights and the shared random
// generator are as they were, and the particle shapes are still marked as shapes.
TEST_F(WarmUpTest, LeavesTheSceneModelAsItWas) {
  buildScene();
  std::vector<MeshState> meshes;
  for (const auto& m : scene.meshes) meshes.push_back(stateOf(*m));
  std::vector<std::vector<Particle>> records;
  for (const auto& s : scene.particleSystems) records.push_back(s->particles);
  std::vector<Vector> lights;
  for (const auto& l : scene.lights) lights.push_back(l->position);
  ParticleSystem& rain = *scene.particleSystems[0];
  const std::int32_t liveCount = rain.liveCount;
  CrtRandom random = sharedRandom();

  warmUp();

  for (std::size_t i = 0; i < meshes.size(); ++i) expectSame(stateOf(*scene.meshes[i]), meshes[i], std::to_string(i));
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::vector<Particle>& now = scene.particleSystems[i]->particles;
    ASSERT_EQ(now.size(), records[i].size());
    for (std::size_t j = 0; j < now.size(); ++j) EXPECT_TRUE(same(now[j], records[i][j])) << i << " " << j;
  }
  EXPECT_EQ(rain.liveCount, liveCount);
  EXPECT_EQ(rain.emitCarry, 0.25f);
  for (std::size_t i = 0; i < lights.size(); ++i) EXPECT_TRUE(same(scene.lights[i]->position, lights[i])) << i;
  for (int i = 0; i < rain.shapeCount; ++i) EXPECT_TRUE(rain.shapes[std::size_t(i)]->flags & kObjectParticleShape);
  EXPECT_EQ(sharedRandom().next(), random.next());
}

}  // namespace
