// Mesh drawing: culling, the alpha test, texture units and environments, mappings, the
// material's specular and ambient, and the texture clean-up after each draw.
#include <GL/gl.h>

#include "render/gl_capabilities.h"
#include "render/mesh_draw.h"
#include "tests/render/render_fixture.h"

namespace {

using Texel = std::array<unsigned char, 4>;
constexpr Texel kRedTexel{255, 0, 0, 255}, kGreenTexel{0, 255, 0, 255}, kBlueTexel{0, 0, 255, 255};

// A quad wound clockwise seen from the camera shows its back.
void turnAway(Mesh& mesh) {
  for (std::size_t i = 0; i < mesh.indexArray.size(); i += 3) std::swap(mesh.indexArray[i + 1], mesh.indexArray[i + 2]);
}

TEST_F(RenderTest, BackFacesAreCulledUnlessTwoSided) {
  struct Case {
    bool away, twoSided;
    Rgb expected;
  } cases[] = {
      {false, false, {255, 0, 0}},
      {true, false, {0, 0, 0}},
      {true, true, {255, 0, 0}},
  };
  for (const Case& c : cases) {
    scene.clear();
    addViewer();
    Mesh& quad = addQuad(-5, -5, 5, 5, -10, {1, 0, 0});
    if (c.away) turnAway(quad);
    quad.twoSided = c.twoSided;
    clear();
    render();
    expectNear(pixel(32, 24), c.expected);
  }
}

// A mesh of opacity 0 drops every fragment (no colour, no depth) and in the sub mode subtracts
// nothing; a mesh with a texture environment takes its alpha from the texture alone.
TEST_F(RenderTest, OpacityZeroIsInvisibleUnlessTheTextureGivesAlpha) {
  const GLint red = GLint(makeTexture(1, 1, {kRedTexel}));
  struct Case {
    std::uint8_t drawMode;
    bool textured;
    Rgb expected;
    bool writesDepth;
  } cases[] = {
      {kDrawNormal, false, {128, 128, 128}, false},
      {kDrawSub, false, {128, 128, 128}, false},
      {kDrawNormal, true, {255, 0, 0}, true},
  };
  for (const Case& c : cases) {
    scene.clear();
    addViewer();
    addQuad(-60, -40, 60, 40, -50, {0.5f, 0.5f, 0.5f});
    Mesh& front = addQuad(-5, -5, 5, 5, -10, {1, 1, 1});
    front.opacity = 0;
    front.drawMode = c.drawMode;
    if (c.textured) front.texture = red, front.textureEnv = kTextureEnvAdd;
    clear();
    render();
    expectNear(pixel(32, 24), c.expected, 2);
    EXPECT_EQ(depth(32, 24) < depth(2, 2), c.writesDepth);
  }
}

// "add" combines texture x colour on unit 0 with texture2 added on unit 1; without a texture
// environment texture2 has no effect.
TEST_F(RenderTest, TextureEnvironmentAddsTheSecondTexture) {
  const GLint red = GLint(makeTexture(1, 1, {kRedTexel}));
  const GLint green = GLint(makeTexture(1, 1, {kGreenTexel}));
  struct Case {
    std::int32_t env;
    std::array<float, 3> color;
    Rgb expected;
  } cases[] = {
      {kTextureEnvAdd, {1, 1, 1}, {255, 255, 0}},
      {kTextureEnvAdd, {0.5f, 0.5f, 0.5f}, {128, 255, 0}},  // unit 0 modulates by the colour
      {kTextureEnvNone, {1, 1, 1}, {255, 0, 0}},
  };
  for (const Case& c : cases) {
    scene.clear();
    addViewer();
    Mesh& quad = addQuad(-5, -5, 5, 5, -10, c.color);
    quad.texture = red;
    quad.texture2 = green;
    quad.textureEnv = c.env;
    clear();
    render();
    savePng("texture_env_" + std::to_string(c.env));
    expectNear(pixel(32, 24), c.expected);
  }
}

TEST_F(RenderTest, UndrawableTextureEnvironmentsAreFatal) {
  for (int env : {0, 1, 3, 6, -1, 99, 101}) {  // decal, modulate, puddle, refraction, out of range
    scene.clear();
    addViewer();
    addQuad(-5, -5, 5, 5, -10, {1, 1, 1}).textureEnv = env;
    EXPECT_EXIT(render(), ::testing::ExitedWithCode(255), "Unknown textureEnvMode " + std::to_string(env) + "\n");
  }
}

// A 4 x 4 texture, blue in its middle 2 x 2 texels and red around them, on a quad filling the
// screen at distance 2 whose own coordinates are all 0 (a red corner texel). The screen mapping
// is (clip x + 1) / 2 without the division by w (here 2): u = x_ndc + 0.5.
TEST_F(RenderTest, MappingsChooseTheTextureCoordinates) {
  std::vector<Texel> texels(16, kRedTexel);
  for (int i : {5, 6, 9, 10}) texels[std::size_t(i)] = kBlueTexel;
  const GLint texture = GLint(makeTexture(4, 4, texels));
  constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255};
  struct Case {
    std::int32_t mapping;
    int x;
    Rgb expected;
  } cases[] = {
      {kMappingNormal, 32, kRed},
      {kMappingSphere, 32, kBlue},  // facing the camera: the middle of the sphere map
      {kMappingScreen, 32, kBlue},  // u 0.52
      {kMappingScreen, 40, kRed},   // u 0.77; divided by w it would be 0.63, blue
      {kMappingScreen, 56, kBlue},  // u 1.27 repeats to 0.27; divided by w 0.88, red
  };
  for (const Case& c : cases) {
    scene.clear();
    addViewer();
    Mesh& quad = addQuad(-5, -5, 5, 5, -2, {1, 1, 1});
    for (float& uv : quad.texCoordArray) uv = 0;
    quad.texture = texture;
    quad.mapping = c.mapping;
    clear();
    render();
    savePng("mapping_" + std::to_string(c.mapping));
    expectNear(pixel(c.x, 24), c.expected);
  }
}

TEST_F(RenderTest, UvScaleScalesTheTextureMatrixForTheDrawOnly) {
  std::vector<Texel> texels = {kRedTexel, kBlueTexel};
  const GLint texture = GLint(makeTexture(2, 1, texels));
  addViewer();
  Mesh& quad = addQuad(-5, -5, 5, 5, -2, {1, 1, 1});  // u 0..1 across the screen
  quad.texture = texture;
  render();
  expectNear(pixel(20, 24), {255, 0, 0});
  expectNear(pixel(60, 24), {0, 0, 255});
  quad.uvScale[0] = 0.25f;  // u 0..0.25: red everywhere
  clear();
  render();
  expectNear(pixel(60, 24), {255, 0, 0});
  float m[16];
  glGetFloatv(GL_TEXTURE_MATRIX, m);
  EXPECT_EQ(m[0], 1.0f);
}

// Unit 1's coordinate array pointed at a two-texture mesh's coordinates; it must not stay on
// for the draws that follow.
TEST_F(RenderTest, SecondUnitIsSwitchedOffAfterATwoTextureMesh) {
  Mesh& mesh = addQuad(-1, -1, 1, 1, 0, {1, 1, 1});
  mesh.texture = GLint(makeTexture(1, 1, {kRedTexel}));
  mesh.texture2 = GLint(makeTexture(1, 1, {kGreenTexel}));
  mesh.textureEnv = kTextureEnvAdd;
  mesh.mapping2 = kMappingScreen;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  drawMesh(mesh, 1, {buffers, false, std::nullopt});
  GLint unit = 0, clientUnit = 0, mode = 0, envMode = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientUnit);
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(unit, GL_TEXTURE0);
  EXPECT_EQ(clientUnit, GL_TEXTURE0);
  EXPECT_EQ(mode, GL_MODELVIEW);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
  EXPECT_EQ(envMode, GL_MODULATE);
  GLCapabilities::selectTextureUnit(1);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
  EXPECT_EQ(envMode, GL_MODULATE);
  GLint depth = 0;
  glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);  // unit 1's texture matrix popped again
  GLCapabilities::selectTextureUnit(0);
  glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
}

// Specular only with shininess above 0, shinestrength above 0.5 and a specular sum of at
// least 1; negative ambient components are stored back as 0.
TEST_F(RenderTest, MaterialSpecularAndAmbient) {
  struct Case {
    float shininess, shinestrength;
    float specularSum;
    float expectedShininess;
    float expectedSpecular;
  } cases[] = {
      {0.5f, 0.6f, 1, 64, 1},
      {0.5f, 0.2f, 1, -1, 0},
      {0.5f, 0.6f, 0.3f, -1, 0},
      {2.0f, 0.6f, 1, 128, 1},  // held at the largest exponent OpenGL takes
  };
  for (const Case& c : cases) {
    scene.clear();
    addViewer();
    Mesh& mesh = addQuad(-5, -5, 5, 5, -10, {1, 1, 1});
    mesh.lighted = true;
    mesh.shininess = c.shininess;
    mesh.shinestrength = c.shinestrength;
    for (float& s : mesh.specular) s = c.specularSum / 3;
    mesh.ambient[0] = -0.5f;
    mesh.ambient[1] = 0.25f;
    hasLights = true;
    render();
    float shininess = 0, specular[4] = {}, ambient[4] = {};
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    if (c.expectedShininess >= 0) EXPECT_FLOAT_EQ(shininess, c.expectedShininess);
    EXPECT_NEAR(specular[0] + specular[1] + specular[2], c.expectedSpecular * c.specularSum, 1e-5f);
    EXPECT_EQ(mesh.ambient[0], 0.0f);
    EXPECT_EQ(ambient[0], 0.0f);
    EXPECT_EQ(ambient[1], 0.25f);
  }
}

TEST_F(RenderTest, DummiesParticleShapesAndMeshesWithoutArraysAreNotDrawn) {
  addViewer();
  addQuad(-5, -5, 5, 5, -10, {1, 1, 1}).flags = kObjectDummyFlags;
  addQuad(-5, -5, 5, 5, -10, {1, 1, 1}).flags = kObjectParticleShape;
  addQuad(-5, -5, 5, 5, -10, {1, 1, 1}).normalArray.clear();
  Mesh& unbuilt = addQuad(-5, -5, 5, 5, -10, {1, 1, 1});
  unbuilt.arraysBuilt = false;
  render();
  expectNear(pixel(32, 24), {0, 0, 0});
}

}  // namespace
