// The render tests' context, scene builders and pixel reads.
#include "tests/render/render_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "app/gl_window.h"
#include "output/png_writer.h"

// Makes the hidden window once for the whole suite, so every test draws on the same context at
// kWidth x kHeight.
void RenderTest::SetUpTestSuite() {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the driver's threads do not survive a fork
  GLWindow::createHidden(kWidth, kHeight);
}

// Each test starts from the window's initial state, then sets the blend function and depth mask
// that the render pass is checked to leave behind, and clears to black.
void RenderTest::SetUp() {
  GLWindow::resize(kWidth, kHeight);
  GLWindow::setInitialState();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_TRUE);
  frame.width = kWidth;
  frame.height = kHeight;
  clear();
}

void RenderTest::TearDown() {
  // Deletes only textures made by makeTexture in this test.
  if (!textures.empty()) glDeleteTextures(GLsizei(textures.size()), textures.data());
}

Viewer& RenderTest::addViewer() {
  auto viewer = std::make_unique<Viewer>();
  viewer->target = {0, 0, -10};
  scene.viewers.push_back(std::move(viewer));
  return *scene.viewers.back();
}

// Corners go counter-clockwise from (x0, y0), so faces 0-1-2 and 0-2-3 share the diagonal and
// front-face +z. Each corner's u, v is 0 or 1, one texture copy across the quad.
Mesh& RenderTest::addQuad(float x0, float y0, float x1, float y1, float z, const std::array<float, 3>& color) {
  auto mesh = std::make_unique<Mesh>();
  const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
  for (const auto& c : corners) {
    MeshVertex v;
    v.position = {c[0], c[1], z};
    v.u = c[2], v.v = c[3];
    mesh->vertices.push_back(v);
  }
  mesh->faces = {MeshFace{{0, 1, 2}}, MeshFace{{0, 2, 3}}};
  for (int i = 0; i < 3; ++i) mesh->diffuse[i] = color[i];
  return addMesh(std::move(mesh));
}

Mesh& RenderTest::addMesh(std::unique_ptr<Mesh> mesh) {
  // Normals are computed before the arrays are prepared. The returned reference stays valid while
  // the scene owns the mesh.
  mesh->computeNormals(true);
  mesh->prepareArrays();
  scene.meshes.push_back(std::move(mesh));
  return *scene.meshes.back();
}

GLuint RenderTest::makeTexture(int width, int height, const std::vector<std::array<unsigned char, 4>>& pixels) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Nearest filtering gives each pixel one texel's colour unmixed. Repeat wrapping tiles the
  // texture when a uvScale above 1 pushes coordinates past 1.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  textures.push_back(name);
  return name;
}

void RenderTest::clear(float r, float g, float b) {
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Always renders from the first viewer; at() throws if no viewer was added.
void RenderTest::render(float t) { renderScene(scene, *scene.viewers.at(0), hasLights, t, frame, buffers); }

Rgb RenderTest::pixel(int x, int y) {
  unsigned char p[4] = {};
  // OpenGL counts rows from the bottom: y = 0 reads row 47 of 48.
  glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

float RenderTest::depth(int x, int y) {
  float d = 0;
  glReadPixels(x, kHeight - 1 - y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
  return d;
}

namespace {
bool near(const Rgb& a, const Rgb& b) {
  // Within 3 per channel, the same as expectNear's default tolerance.
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > 3) return false;
  return true;
}
}  // namespace

int RenderTest::countInRow(int y, const Rgb& color) {
  int n = 0;
  for (int x = 0; x < kWidth; ++x) n += near(pixel(x, y), color);
  return n;
}

int RenderTest::countInColumn(int x, const Rgb& color) {
  int n = 0;
  for (int y = 0; y < kHeight; ++y) n += near(pixel(x, y), color);
  return n;
}

std::vector<unsigned char> RenderTest::frameRgb() {
  std::vector<unsigned char> rgb(std::size_t(kWidth) * kHeight * 3);
  // Packing with alignment 1 lets the buffer of width * height * 3 bytes hold every row without
  // padding.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

void RenderTest::savePng(const std::string& name) {
  const char* dir = std::getenv("GDE_RENDER_PNG_DIR");
  // Without the variable nothing is read or written.
  if (!dir) return;
  const std::vector<unsigned char> rgb = frameRgb();
  std::vector<unsigned char> flipped(rgb.size());
  for (int y = 0; y < kHeight; ++y)
    std::copy_n(&rgb[std::size_t(kHeight - 1 - y) * kWidth * 3], kWidth * 3, &flipped[std::size_t(y) * kWidth * 3]);
  const std::string reason = writePng(std::string(dir) + "/" + name + ".png", flipped.data(), kWidth, kHeight);
  // A non-empty reason from writePng fails the test and shows its text.
  EXPECT_EQ(reason, "");
}

void expectNear(const Rgb& got, const Rgb& want, int tolerance) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "channel " << i;
}
