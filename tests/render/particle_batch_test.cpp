// Particle copies of one mesh drawn in one batch look exactly as each copy drawn on its own:
// every frame here is compared pixel for pixel with the same particles drawn one by one, shape
// by shape, at the camera and with the lights of the render pass. Runs with dead records and
// alternating shapes, each copy's opacity in every draw mode, textured and turned copies, the
// exact colour of steeply turned copies, runs too long for one draw, and the shapes that must
// keep their own draws (lit, sphere-mapped).
#include <GL/gl.h>
#include <GL/glu.h>

#include <string>
#include <vector>

#include "render/mesh_draw.h"
#include "tests/render/render_fixture.h"

namespace {

using Texel = std::array<unsigned char, 4>;

int differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  int n = 0;
  for (std::size_t i = 0; i + 2 < a.size(); i += 3)
    n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
  return n;
}

class ParticleBatchTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    startScene();
  }

  // The camera, a background to blend on and an empty particle system that emits nothing.
  void startScene() {
    scene.clear();
    hasLights = false;
    addViewer();
    addQuad(-60, -40, 60, 40, -40, {0.3f, 0.4f, 0.5f});
    auto system = std::make_unique<ParticleSystem>();
    system->generate = 0;
    scene.particleSystems.push_back(std::move(system));
  }

  ParticleSystem& system() { return *scene.particleSystems.back(); }

  // A 10 x 6 quad standing outside the view, its position at its centre.
  Mesh& addShape(const std::array<float, 3>& color, std::uint8_t drawMode) {
    Mesh& shape = addQuad(35, -3, 45, 3, -30, color);
    shape.position = {40, 0, -30};
    shape.drawMode = drawMode;
    shape.twoSided = true;
    system().addShape(shape);
    return shape;
  }

  // A record showing `shape` at (x, y), 30 units in front of the camera, turned by `angle`
  // (times 180 degrees) about z.
  void addParticle(Mesh& shape, float x, float y, float alpha, bool alive = true, float angle = 0) {
    Particle p;
    p.shape = &shape;
    p.position = {x, y, -30};
    p.alpha = alpha;
    p.alive = alive;
    p.deathTime = 100;
    p.axis = {0, 0, 1};
    p.angle = angle;
    system().particles.push_back(p);
    system().liveCount += alive;
  }

  // The particles as they were drawn before runs were batched: each shape on its own, moved
  // onto its particle.
  void drawOneByOne() {
    const Viewer& viewer = *scene.viewers[0];
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(viewer.fov * kHeight / kWidth, double(kWidth) / kHeight, 1.0, viewer.zmax);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(scene.viewers[0]->computeView(0).transposed().data());
    system().markShapes(false);
    for (const Particle& p : system().particles) {
      if (!p.alive) continue;
      glPushMatrix();
      glTranslatef(p.position.x, p.position.y, p.position.z);
      glRotatef(p.angle * 180.0f, p.axis.x, p.axis.y, p.axis.z);
      glTranslatef(-p.shape->position.x, -p.shape->position.y, -p.shape->position.z);
      drawMesh(static_cast<Mesh&>(*p.shape), particleAlpha(p.alpha), {buffers, hasLights, viewer.position});
      glPopMatrix();
    }
    system().markShapes(true);
  }

  // Renders the scene; then renders it without its particles (the same lights set up) and draws
  // them one by one; the two frames must be the same.
  void expectSameAsOneByOne(const std::string& name) {
    clear();
    render();
    savePng(name + "_batched");
    const std::vector<unsigned char> batched = frameRgb();
    auto particles = std::move(scene.particleSystems.back());
    scene.particleSystems.pop_back();
    clear();
    render();
    scene.particleSystems.push_back(std::move(particles));
    drawOneByOne();
    savePng(name + "_one_by_one");
    EXPECT_EQ(differingPixels(batched, frameRgb()), 0) << name;
  }
};

// Dead records inside a run are skipped; a run ends at another shape and the next run of the
// first shape starts over; each copy keeps its alpha, clamped, over the copies drawn before it.
TEST_F(ParticleBatchTest, DeadRecordsAndAlternatingShapes) {
  Mesh& drop = addShape({0.6f, 0.7f, 1}, kDrawAdd);
  Mesh& block = addShape({1, 0.2f, 0.1f}, kDrawNormal);
  addParticle(drop, -20, 5, 0.3f);
  addParticle(drop, -18, 12, 1, false);
  addParticle(drop, -16, 6, 1);
  addParticle(block, -12, 4, 0.5f);
  addParticle(drop, -10, 3, 3);
  addParticle(block, 0, 0, 0.8f);
  addParticle(block, 4, 2, 1);
  addParticle(block, 6, -8, 1, false);
  addParticle(drop, 6, 1, 0.6f);
  addParticle(drop, 8, -2, -0.5f);
  addParticle(drop, 12, -6, 0.9f);
  expectSameAsOneByOne("batch_dead_and_alternating");
}

// Overlapping copies at several opacities in each draw mode; the wire mode's line strip runs
// through one copy's indices only.
TEST_F(ParticleBatchTest, EachCopysOpacityInEveryDrawMode) {
  for (std::uint8_t mode : {kDrawNormal, kDrawAdd, kDrawSub, kDrawMask, kDrawWire}) {
    startScene();
    Mesh& shape = addShape({0.9f, 0.5f, 0.2f}, mode);
    shape.opacity = 0.8f;
    const float alphas[] = {1, 0.5f, 0.25f, 0.7f, 0.1f};
    for (int i = 0; i < 5; ++i)
      addParticle(shape, float(i) * 5 - 12, float(i % 2) * 3, alphas[i], true, 0.1f * float(i));
    expectSameAsOneByOne("batch_mode_" + std::to_string(mode));
  }
}

// Texture coordinates go with each copy on both units, under their texture matrices, whatever
// the copy is turned by (about z and about a slanted axis).
TEST_F(ParticleBatchTest, TexturedCopiesTurnedAboutTheirAxes) {
  const Texel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, none{0, 0, 0, 0};
  Mesh& shape = addShape({1, 1, 1}, kDrawNormal);
  shape.texture = std::int32_t(makeTexture(2, 2, {red, green, none, blue}));
  shape.uvScale[0] = 2;
  shape.texture2 = std::int32_t(makeTexture(2, 1, {blue, red}));
  shape.textureEnv = kTextureEnvAdd;
  shape.uvScale2[1] = 3;
  const float angles[] = {0, 0.1667f, -0.3f, 0.5f, 0.9f};
  for (int i = 0; i < 5; ++i) addParticle(shape, float(i) * 6 - 12, float(i % 3) * 4 - 4, 1, true, angles[i]);
  system().particles[3].axis = {0, 0.6f, 0.8f};
  expectSameAsOneByOne("batch_textured_turned");
}

// Copies turned steeply away from the camera: each copy's colour, the same at all its vertices,
// reaches its pixels as it is, not rounded to the next step by interpolation with the
// perspective correction (levels that fall on a half step of 8 bits show it).
TEST_F(ParticleBatchTest, SteeplyTurnedCopiesKeepTheirColourExactly) {
  for (const float level : {0.5f, 0.3f, 0.1f}) {
    startScene();
    Mesh& shape = addShape({level, level * 0.7f, level * 0.3f}, kDrawAdd);
    for (int i = 0; i < 8; ++i) {
      addParticle(shape, float(i) * 4 - 14, float(i % 3) * 5 - 5, 1, true, 0.1f + 0.05f * float(i));
      system().particles.back().axis = {0, 0.98f, 0.2f};
    }
    expectSameAsOneByOne("batch_turned_" + std::to_string(level));
  }
}

// 20000 quads of 4 vertices make a run longer than one draw takes, so it is drawn in several.
// The copies on either side of the first draw's end, and the first and last ones, stand in view,
// overlapping and alternately in front and behind, so that any copy lost, misplaced or drawn
// out of list order changes the picture; the others stand outside the view.
TEST_F(ParticleBatchTest, RunTooLongForOneDraw) {
  Mesh& shape = addShape({1, 1, 1}, kDrawNormal);
  shape.opacity = 0.6f;
  const int copies = 20000, firstDrawEnds = int(MeshBatch::kMaxVertices / shape.vertexCount);
  ASSERT_LT(firstDrawEnds, copies);
  auto inView = [&](int i, int from, float y) {
    const float x = float(i - from) * 3 - 12;
    addParticle(shape, x, y, 0.4f + 0.2f * float(i % 4));
    system().particles.back().position.z = i % 2 ? -29 : -31;
  };
  for (int i = 0; i < copies; ++i) {
    if (i >= firstDrawEnds - 4 && i < firstDrawEnds + 4)
      inView(i, firstDrawEnds - 4, 0);
    else if (i < 4 || i >= copies - 4)
      inView(i, i < 4 ? 0 : copies - 4, i < 4 ? 12 : -12);
    else
      addParticle(shape, 1000, 0, 1);
  }
  expectSameAsOneByOne("batch_long_run");
}

// Lit copies take their colour from the material and sphere-mapped ones their coordinates from
// their normals in eye space: they keep their own draws.
TEST_F(ParticleBatchTest, LitAndSphereMappedShapes) {
  const Texel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255};
  const GLint checker = GLint(makeTexture(2, 2, {red, green, blue, yellow}));
  for (const bool lit : {true, false}) {
    startScene();
    Mesh& shape = addShape({1, 0.8f, 0.6f}, kDrawNormal);
    if (lit) {
      hasLights = true;
      shape.lighted = true;
      auto light = std::make_unique<Light>();
      light->active = true;
      light->position = light->basePosition = {-20, 10, 0};
      scene.lights.push_back(std::move(light));
    } else {
      shape.texture = checker;
      shape.mapping = kMappingSphere;
    }
    for (int i = 0; i < 4; ++i) {
      addParticle(shape, float(i) * 7 - 10, 0, 1 - 0.2f * float(i), true, 0.3f * float(i));
      system().particles.back().axis = {0, 0.6f, 0.8f};  // the copies' normals differ
    }
    expectSameAsOneByOne(lit ? "batch_lit" : "batch_sphere_mapped");
  }
}

}  // namespace
