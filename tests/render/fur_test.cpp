// Fur meshes: the shell count by viewer distance, shells that widen the silhouette in both
// modes, the displaced vertex array put back after the draw, and no layers as the plain mesh.
#include <GL/gl.h>

#include "model/primitives.h"
#include "render/fur.h"
#include "tests/render/render_fixture.h"

namespace {

constexpr Rgb kBlack{0, 0, 0};

TEST(FurShellCount, DropsWithDistance) {
  const struct {
    int minLayers, maxLayers;
    float distance;
    int shells;
  } cases[] = {
      {3, 30, 5, 30},     {3, 30, 600, 3},  {3, 30, 255, 16},  {3, 30, 10, 30}, {3, 30, 500, 3},
      {25, 25, 5, 25},    {25, 25, 300, 25}, {25, 25, 900, 25}, {0, 0, 5, 0},    {3, 30, NAN, 3},
      {3, 2000000000, 5, kMaxFurShells}, {-2000000000, 2000000000, 250, kMaxFurShells}, {-5, -5, 5, -5},
  };
  for (const auto& c : cases) {
    Mesh mesh;
    mesh.minLayers = c.minLayers;
    mesh.maxLayers = c.maxLayers;
    EXPECT_EQ(furShellCount(mesh, c.distance), c.shells) << c.minLayers << ".." << c.maxLayers << " at " << c.distance;
  }
}

TEST(FurShellCount, EqualNearAndFarGiveTheFarCount) {
  Mesh mesh;
  mesh.lodNear = mesh.lodFar = 100;
  EXPECT_EQ(furShellCount(mesh, 100), mesh.minLayers);
}

class FurTest : public RenderTest {
 protected:
  // A red sphere of diameter 20 at distance 40 with fur of a texture whose every other texel
  // is opaque, so that the shells show as strands around it.
  Mesh& addFurBall(bool scaleMode) {
    auto ball = std::make_unique<Mesh>();
    buildSphere(*ball, 20, 16);
    ball->position = {0, 0, 0};
    ball->translate({0, 0, -40});
    Mesh& mesh = addMesh(std::move(ball));
    mesh.type = kObjectFurMesh;
    mesh.diffuse[1] = mesh.diffuse[2] = 0;
    mesh.furScale = scaleMode;
    mesh.minLayers = mesh.maxLayers = 8;
    mesh.furLayerScale = scaleMode ? 0.05f : 0.6f;  // out to 1.4 times the size or 4.8 units
    mesh.furTexture = int(makeTexture(2, 2, {{255, 255, 255, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}, {255, 255, 255, 255}}));
    return mesh;
  }
  int litInRow(int y) { return kWidth - countInRow(y, kBlack); }
};

TEST_F(FurTest, ShellsWidenTheSilhouetteInBothModes) {
  addViewer();
  for (bool scaleMode : {true, false}) {
    scene.meshes.clear();
    Mesh& fur = addFurBall(scaleMode);
    fur.minLayers = fur.maxLayers = 0;
    clear();
    render();
    const int plain = litInRow(24);
    fur.minLayers = fur.maxLayers = 8;
    clear();
    render();
    savePng(scaleMode ? "fur_scale" : "fur_displacement");
    const int furred = litInRow(24);
    EXPECT_GT(plain, 10);
    EXPECT_GE(furred, plain + 4) << (scaleMode ? "scale" : "displacement");
  }
}

// The shells are displaced in the scene's draw buffers: the mesh stays as it was, and the
// second frame reuses what the first one grew.
TEST_F(FurTest, DisplacedShellsLeaveTheMeshAndReuseTheirBuffer) {
  addViewer();
  Mesh& fur = addFurBall(false);
  fur.wind = {3, 1, 0};
  const std::vector<float> before = fur.vertexArray;
  const float* data = fur.vertexArray.data();
  render();
  ASSERT_GE(buffers.furVertices.size(), fur.vertexArray.size());
  const float* displaced = buffers.furVertices.data();
  render();
  EXPECT_EQ(buffers.furVertices.data(), displaced);
  EXPECT_EQ(fur.vertexArray, before);
  EXPECT_EQ(fur.vertexArray.data(), data);
  void* pointer = nullptr;
  glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
  EXPECT_EQ(pointer, data);  // pointed back at the mesh after the shells
}

// Wind drifts the shells sideways: more strands on the wind's side.
TEST_F(FurTest, WindDriftsTheShells) {
  addViewer();
  Mesh& fur = addFurBall(true);
  fur.wind = {40, 0, 0};
  render();
  savePng("fur_wind");
  int left = 0, right = 0;
  for (int x = 0; x < 32; ++x) left += pixel(x, 24) != kBlack;
  for (int x = 32; x < kWidth; ++x) right += pixel(x, 24) != kBlack;
  EXPECT_GT(right, left + 2);
}

TEST_F(FurTest, TextureMatrixIsLeftAsItWas) {
  addViewer();
  addFurBall(true);
  render();
  float m[16];
  glMatrixMode(GL_TEXTURE);
  glGetFloatv(GL_TEXTURE_MATRIX, m);
  glMatrixMode(GL_MODELVIEW);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
}

}  // namespace
