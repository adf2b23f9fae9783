// Small 3D scenes for the render tests, drawn on a hidden 64 x 48 context: quads and boxes built
// by hand, a camera at the origin looking down -z, solid-colour textures, pixel and state
// reads. Set GDE_RENDER_PNG_DIR to keep a PNG of each frame a test saves.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/scene_content.h"
#include "render/scene_render.h"

using Rgb = std::array<int, 3>;

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64, kHeight = 48;

  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A camera at the origin looking down -z with a horizontal field of view of 90 degrees.
  Viewer& addViewer();
  // A quad facing +z (counter-clockwise seen from there) from (x0, y0) to (x1, y1) at depth z,
  // with texture coordinates 0..1 and normals towards +z.
  Mesh& addQuad(float x0, float y0, float x1, float y1, float z, const std::array<float, 3>& color);
  // A mesh added to the scene with its normals and arrays built.
  Mesh& addMesh(std::unique_ptr<Mesh> mesh);
  // A width x height texture of RGBA pixels (nearest filtering, repeating).
  GLuint makeTexture(int width, int height, const std::vector<std::array<unsigned char, 4>>& pixels);

  void clear(float r = 0, float g = 0, float b = 0);
  void render(float t = 0);
  // x, y counted from the top left.
  static Rgb pixel(int x, int y);
  static float depth(int x, int y);
  // Pixels of row y (from the top) whose colour is near `color`.
  static int countInRow(int y, const Rgb& color);
  static int countInColumn(int x, const Rgb& color);
  // The whole frame, RGB, rows from the bottom up.
  static std::vector<unsigned char> frameRgb();
  // Writes the frame to $GDE_RENDER_PNG_DIR/name.png when that is set.
  static void savePng(const std::string& name);

  SceneContent scene;
  DrawBuffers buffers;
  RenderFrame frame;
  bool hasLights = false;
  std::vector<GLuint> textures;
};

void expectNear(const Rgb& got, const Rgb& want, int tolerance = 3);
