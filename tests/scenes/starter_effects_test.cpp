// The production scene's effects as its script and mesh source set them up (read from data/):
// particle systems with shapes that exist, and rain that fills to its maximum and stays there on
// a 60 Hz clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/scenes/scene3d_fixture.h"
#include "tests/support/source_files.h"

namespace {

std::string sourceFile(const std::string& path) { return readFile(sourceDir() + "/" + path); }

class StarterEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    openSceneArchive({{"data\\kuppel.vxs", sourceFile("data/data/kuppel.vxs")}}, sourceFile("data/data/test.vx4.txt"));
    loadScript(scene, "data\\kuppel.vxs", textures);
  }
  ParticleSystem& system(const char* name) {
    for (auto& s : scene.content.particleSystems)
      if (s->name == name) return *s;
    ADD_FAILURE() << "no particle system " << name;
    return *scene.content.particleSystems.at(0);
  }

  Scene3D scene{"kuppel"};
  RecordingTextures textures;
};

// Every particle system of the production makes particles, and of meshes the scene has.
TEST_F(StarterEffectsTest, ParticleSystemsHaveMeshShapes) {
  ASSERT_FALSE(scene.content.particleSystems.empty());
  for (const auto& s : scene.content.particleSystems) {
    EXPECT_GT(s->maximum, 0) << s->name;
    EXPECT_GT(s->generate, 0) << s->name;
    ASSERT_GT(s->shapeCount, 0) << s->name;
    for (int i = 0; i < s->shapeCount; ++i) EXPECT_EQ(s->shapes[std::size_t(i)]->type, kObjectMesh) << s->name;
  }
}

TEST_F(StarterEffectsTest, RainFillsToItsMaximumAndStays) {
  ParticleSystem& rain = system("raining");
  CrtRandom random;
  float now = 0;
  int most = 0;
  for (int frame = 0; frame < 600; ++frame) {
    rain.update(now += 1.0f / 60, 1.0f / 60, random);
    most = std::max(most, rain.liveCount);
  }
  EXPECT_EQ(most, rain.maximum);
  EXPECT_GT(rain.liveCount, rain.maximum * 9 / 10);
  EXPECT_EQ(rain.particles.size(), std::size_t(rain.maximum));
}

}  // namespace
