// The render pass on small scenes: projection, draw-mode order, fog, viewer opacity and the
// state it leaves for the 2D functions.
#include <GL/gl.h>

#include <cmath>

#include "model/primitives.h"
#include "render/gl_capabilities.h"
#include "tests/render/render_fixture.h"

namespace {

constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0};

// The field of view is horizontal and becomes vertical by the ratio of the sides: 90 degrees
// at 64 x 48 is a vertical angle of 67.5 degrees. A 20 x 20 box face at distance 49 then
// covers 2 * 24 * cot(33.75) * 20 / 49 / 2 pixels both ways.
TEST_F(RenderTest, HorizontalFieldOfViewSetsTheProjection) {
  addViewer();
  auto box = std::make_unique<Mesh>();
  buildBox(*box, 20, 20, 2, 1);
  box->translate({0, -10, -50});
  addMesh(std::move(box));
  render();
  savePng("projection_box");
  const double f = 1 / std::tan(67.5 / 2 * M_PI / 180);
  const double expected = 2 * 24 * f * 10 / 49;  // 14.66: square on screen, as the box is
  EXPECT_NEAR(countInRow(24, kWhite), expected, 1.0);
  EXPECT_NEAR(countInColumn(32, kWhite), expected, 1.0);
}

// Ordinary meshes by draw mode (normal, add, sub, mask, wire), then fur meshes, whatever the
// list order; all at one depth, so a later draw wins.
TEST_F(RenderTest, MeshesAreDrawnByModeThenFurLast) {
  addViewer();
  Mesh& fur = addQuad(-8, -3, -3, 3, -10, {0, 0, 1});
  fur.type = kObjectFurMesh;
  addQuad(-8, -3, -3, 3, -10, {1, 0, 0});
  addQuad(-2, -3, 2, 3, -10, {0, 0.5f, 0}).drawMode = kDrawAdd;
  auto line = std::make_unique<Mesh>();  // one face (a, b, a): a horizontal line as a strip
  line->vertices.resize(2);
  line->vertices[0].position = {3, 0.3f, -10};
  line->vertices[1].position = {8, 0.3f, -10};
  line->faces = {MeshFace{{0, 1, 0}}};
  line->diffuse[0] = 0, line->diffuse[2] = 0;
  line->drawMode = kDrawWire;
  addMesh(std::move(line));
  addQuad(-2, -3, 2, 3, -10, {1, 0, 0});
  addQuad(3, -3, 8, 3, -10, {1, 0, 0});
  render();
  savePng("draw_mode_order");
  expectNear(pixel(12, 24), {0, 0, 255});    // fur after the normal mesh listed behind it
  expectNear(pixel(32, 30), {255, 128, 0});  // add over the normal mesh listed behind it
  EXPECT_GE(countInColumn(51, {0, 255, 0}), 2);  // the wire strip over the normal mesh
  EXPECT_GT(countInColumn(51, {255, 0, 0}), 10);
  float lineWidth = 0;
  glGetFloatv(GL_LINE_WIDTH, &lineWidth);
  EXPECT_EQ(lineWidth, 2.0f);
}

TEST_F(RenderTest, FogIsLinearAndOffWithoutAFogRecord) {
  addViewer();
  addQuad(-60, -40, 60, 40, -50, {1, 1, 1});
  scene.fog = std::make_unique<Fog>();
  scene.fog->start = 10;
  scene.fog->end = 90;
  scene.fog->color[0] = scene.fog->color[1] = 0;
  scene.fog->color[2] = 1;
  render();
  savePng("fog_on");
  expectNear(pixel(32, 24), {128, 128, 255});  // halfway from start to end
  EXPECT_FALSE(glIsEnabled(GL_FOG));

  scene.fog.reset();
  glEnable(GL_FOG);  // as a previous scene with fog would leave it mid-pass
  clear();
  render();
  expectNear(pixel(32, 24), kWhite);
}

TEST_F(RenderTest, VolumetricFogIsFatal) {
  addViewer();
  scene.fog = std::make_unique<Fog>();
  scene.fog->volumetric = true;
  EXPECT_EXIT(render(), ::testing::ExitedWithCode(255), "Volumetric fog is not supported in the moment!");
}

TEST_F(RenderTest, AlmostTransparentViewerDrawsNothingAndChangesNoState) {
  Viewer& viewer = addViewer();
  addQuad(-60, -40, 60, 40, -50, {1, 1, 1});
  viewer.opacity = 0.005f;
  glMatrixMode(GL_TEXTURE);
  glBlendFunc(GL_ONE, GL_ZERO);
  render();
  GLint mode = 0, src = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glGetIntegerv(GL_BLEND_SRC, &src);
  EXPECT_EQ(mode, GL_TEXTURE);
  EXPECT_EQ(src, GL_ONE);
  EXPECT_EQ(depth(32, 24), 1.0f);
  expectNear(pixel(32, 24), kBlack);

  viewer.opacity = 0.01f;
  render();
  EXPECT_LT(depth(32, 24), 1.0f);  // drawn, faintly, with its depth
}

// After a pass that lit, fogged, culled, blended additively, sphere-mapped and used both texture
// units, the 2D functions find the state they expect.
TEST_F(RenderTest, PassLeavesTheStateOfThe2DFunctions) {
  addViewer();
  Mesh& mesh = addQuad(-5, -5, 5, 5, -10, {1, 1, 1});
  mesh.drawMode = kDrawAdd;
  mesh.lighted = true;
  mesh.mapping = kMappingSphere;
  mesh.texture = GLint(makeTexture(1, 1, {{255, 0, 0, 255}}));
  mesh.texture2 = GLint(makeTexture(1, 1, {{0, 255, 0, 255}}));
  mesh.textureEnv = kTextureEnvAdd;
  auto light = std::make_unique<Light>();
  light->active = true;
  light->size = 1;
  scene.lights.push_back(std::move(light));
  scene.fog = std::make_unique<Fog>();
  hasLights = true;
  render();

  GLint mode = 0, src = 0, dst = 0;
  GLboolean depthMask = GL_FALSE;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_BLEND_DST, &dst);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  EXPECT_EQ(mode, GL_PROJECTION);
  EXPECT_EQ(src, GL_SRC_ALPHA);
  EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_TRUE(depthMask);
  for (GLenum cap : {GL_ALPHA_TEST, GL_CULL_FACE, GL_LIGHTING, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_FOG,
                     GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY})
    EXPECT_FALSE(glIsEnabled(cap)) << std::hex << cap;
  for (GLenum matrix : {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX}) {
    float m[16];
    glGetFloatv(matrix, m);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << std::hex << matrix << " " << i;
  }
  GLint unit = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  EXPECT_EQ(unit, GL_TEXTURE0);
  GLCapabilities::selectTextureUnit(1);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  GLCapabilities::selectTextureUnit(0);
}

}  // namespace
