// Lights, particle-system shapes and the name lookup of a scene's objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "model/scene_content.h"
#include "tests/model/model_expect.h"

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// Allocates room for exactly one key and puts it at time 0 with the given vector and scalar. The
// tests evaluate these tracks at other times and still expect that key's value.
Animation oneKey(std::uint8_t type, const Vector& v, float scalar = 0) {
  Animation a;
  a.type = type;
  a.allocKeys(1);
  a.insertKey(0, v, scalar);
  return a;
}

// The expected spot direction is the target minus the position: (10, 0, 30) - (10, 20, 30) = (0,
// -20, 0).
TEST(LightTest, TracksPlaceTheLightAndAimTheSpot) {
  Light light;
  light.addAnimation(oneKey(kAnimationPosition, {10, 20, 30}));
  light.setTargetAnimation(oneKey(kAnimationPosition, {10, 0, 30}));
  light.animate(3);
  expectNear(light.position, {10, 20, 30});
  expectNear(light.spotDirection, {0, -20, 0});
  light.resetToBase();
  expectNear(light.position, {0, 0, 0});
  // The target track takes only position keys, so a scale track ends the process with code 255
  // instead of being ignored.
  EXPECT_EXIT(light.setTargetAnimation(oneKey(kAnimationScale, {1, 1, 1})), ExitedWithCode(255),
              HasSubstr("Lights support only position keys"));
}

TEST(LightTest, PlacingCarriesThePositionThroughTheParentsTransposedRotation) {
  Object3D root(kObjectMesh);
  root.flags = kObjectDummyFlags;
  root.resetTransform();
  root.translate({0, 100, 0});  // world matrix: translation (0, -100, 0)
  Light light;
  light.parent = &root;
  light.position = {10, 0, 0};
  light.placeForTime(0);
  // The parent's world translation is added to the light's own position: (10, 0, 0) + (0, -100, 0)
  // = (10, -100, 0).
  expectNear(light.position, {10, -100, 0});

  Object3D turned(kObjectMesh);
  // A quarter turn about z, given as a rotation key at time 0 with the angle in the scalar.
  turned.addAnimation(oneKey(kAnimationRotation, {0, 0, 1}, float(M_PI / 2)));
  Light lamp;
  lamp.parent = &turned;
  lamp.position = {1, 0, 0};
  lamp.placeForTime(0);
  expectNear(lamp.position, {0, 1, 0});  // the transposed turn goes the other way round
}

// Adding a mesh sets kObjectParticleShape on it, and markShapes sets or clears that flag on the
// shapes already added.
TEST(ParticleSystemTest, ShapesAreMarkedAndLimited) {
  ParticleSystem system;
  Mesh drop;
  system.addShape(drop);
  EXPECT_TRUE(drop.flags & kObjectParticleShape);
  system.markShapes(false);
  EXPECT_FALSE(drop.flags & kObjectParticleShape);
  system.markShapes(true);
  EXPECT_TRUE(drop.flags & kObjectParticleShape);
  // The loop starts at 1 because the add above already used one of the kMaxShapes places, so the
  // list ends exactly full. One more add must then exit.
  for (int i = 1; i < ParticleSystem::kMaxShapes; ++i) system.addShape(drop);
  EXPECT_EXIT(system.addShape(drop), ExitedWithCode(255), HasSubstr("no more than 20 shapes allowed!"));
}

// A light and a mesh share the name "Flash", and the mesh is returned. Uppercase queries still
// find mixed-case names. The test expects nullptr for the viewer's name.
TEST(SceneContentTest, FindObjectPrefersMeshesAndIgnoresCase) {
  SceneContent scene;
  scene.lights.push_back(std::make_unique<Light>());
  scene.lights[0]->name = "Flash";
  scene.meshes.push_back(std::make_unique<Mesh>());
  scene.meshes[0]->name = "Flash";
  scene.meshes.push_back(std::make_unique<Mesh>());
  scene.meshes[1]->name = "DummySceneRoot";
  scene.viewers.push_back(std::make_unique<Viewer>());
  scene.viewers[0]->name = "camera01";
  EXPECT_EQ(scene.findObject("FLASH"), scene.meshes[0].get());
  EXPECT_EQ(scene.findObject("DUMMYSCENEROOT"), scene.meshes[1].get());
  EXPECT_EQ(scene.findObject("camera01"), nullptr);
  // clear must empty all three lists, not only the meshes.
  scene.clear();
  EXPECT_TRUE(scene.meshes.empty() && scene.lights.empty() && scene.viewers.empty());
}

}  // namespace
