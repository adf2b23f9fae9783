// Objects: world matrices of moved objects and of dummies, parents, fixed times, track slots.
#include "model/object3d.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/model/model_expect.h"

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// Builds a position track from (time, position) pairs, with the last key's time as its length; the
// list must not be empty, since the last element is read.
Animation positionTrack(std::initializer_list<std::pair<float, Vector>> keys) {
  Animation a;
  a.type = kAnimationPosition;
  a.allocKeys(std::uint32_t(keys.size()));
  for (const auto& k : keys) a.insertKey(k.first, k.second, 0);
  a.length = (keys.end() - 1)->first;
  if (a.length > 0) a.timeScale = a.length;  // track time equals call time
  return a;
}

// The world matrix holds only the translation, while worldPosition adds the translation once more
// to the already moved position: 10 + 1 + 1 = 12, 20 + 2 + 2 = 24, 30 + 3 + 3 = 36.
TEST(Object3DTest, MovedMeshIsTranslatedAndItsPositionCarriedOnceMore) {
  Object3D mesh(kObjectMesh);
  mesh.position = {10, 20, 30};
  mesh.resetTransform();
  mesh.translate({1, 2, 3});
  expectNear(mesh.getWorldMatrix(0), Matrix::translation({1, 2, 3}));
  expectNear(mesh.worldPosition, {12, 24, 36});
}

// With the dummy flags, translating the root by +100 in y gives a world matrix of -100; a child
// below it then combines its own +5 in x with that inverse shift.
TEST(Object3DTest, MovingTheSceneRootShiftsEverythingTheOtherWay) {
  Object3D root(kObjectMesh);
  root.flags = kObjectDummyFlags;
  root.resetTransform();
  root.translate({0, 100, 0});
  expectNear(root.getWorldMatrix(0), Matrix::translation({0, -100, 0}));

  Object3D child(kObjectMesh);
  child.parent = &root;
  child.translate({5, 0, 0});
  expectNear(child.getWorldMatrix(0), Matrix::translation({5, -100, 0}));
}

// Here the world matrix uses the joint's position (1, 2, 3) plus the parent's (0, 0, 7), giving
// (1, 2, 10); the (50, 50, 50) translation never appears.
TEST(Object3DTest, DummyWithParentIgnoresItsScriptTransform) {
  Object3D parent(kObjectMesh);
  parent.translate({0, 0, 7});
  Object3D joint(kObjectMesh);
  joint.flags = kObjectDummyFlags;
  joint.parent = &parent;
  joint.position = {1, 2, 3};
  joint.translate({50, 50, 50});
  expectNear(joint.getWorldMatrix(0), Matrix::translation({1, 2, 10}));
}

// At time 5, halfway through both tracks, the parent is at (0, 5, 0) and the child adds (5, 0, 0).
// With fixedTime 2, only the child's track reads time 2, so x becomes 2 while the parent still
// reads time 5 and y stays 5.
TEST(Object3DTest, TracksFollowTimeUnlessFixedWhileParentsKeepTheTimeAskedFor) {
  Object3D parent(kObjectMesh);
  parent.addAnimation(positionTrack({{0, {0, 0, 0}}, {10, {0, 10, 0}}}));
  Object3D child(kObjectMesh);
  child.parent = &parent;
  child.addAnimation(positionTrack({{0, {0, 0, 0}}, {10, {10, 0, 0}}}));
  expectNear(child.getWorldMatrix(5).translationPart(), {5, 5, 0});
  child.fixedTime = 2;
  expectNear(child.getWorldMatrix(5).translationPart(), {2, 5, 0});
}

TEST(Object3DTest, RotateAboutTurnsThroughTheCurrentPosition) {
  Object3D mesh(kObjectMesh);
  mesh.resetTransform();
  mesh.translate({10, 0, 0});
  mesh.rotateAbout({0, 0, 1}, float(M_PI / 2));
  // The pivot is the current position (10, 0, 0): a point one unit beyond it swings below it.
  expectNear(mesh.getWorldMatrix(0).transformPoint({1, 0, 0}), {10, -1, 0});
}

// Each object turns 90 degrees about z, and the two turns chain to 180 degrees, so (1, 0, 0)
// becomes (-1, 0, 0).
TEST(Object3DTest, RotationMatrixChainsParents) {
  Animation turn;
  turn.type = kAnimationRotation;
  turn.allocKeys(1);
  turn.insertKey(0, {0, 0, 1}, float(M_PI / 2));
  Object3D parent(kObjectMesh), child(kObjectMesh);
  parent.addAnimation(turn);
  child.addAnimation(turn);
  child.parent = &parent;
  expectNear(child.getRotationMatrix(0).transformPoint({1, 0, 0}), {-1, 0, 0});
}

// A second track of the same type ends the process, and so does a type that addAnimation does not
// take, here fov; both messages name the object.
TEST(Object3DTest, TrackSlotsAreChecked) {
  Object3D mesh(kObjectMesh);
  mesh.name = "Obj01";
  mesh.addAnimation(positionTrack({{0, {}}}));
  EXPECT_EXIT(mesh.addAnimation(positionTrack({{0, {}}})), ExitedWithCode(255),
              HasSubstr("Object3D Obj01: duplicated animation of type position\n"));
  Animation fov;
  fov.type = kAnimationFov;
  EXPECT_EXIT(mesh.addAnimation(fov), ExitedWithCode(255),
              HasSubstr("Object3D Obj01: addAnimation called with unknown type\n"));
}

}  // namespace
