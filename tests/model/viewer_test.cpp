// Cameras: the view matrix cases, billboard axes, tracks and their slots.
#include "model/viewer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/model/model_expect.h"

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// Keys must be listed in rising time, because length is taken from the last pair. timeScale is set
// only when that length is positive, so a single key at time 0 leaves timeScale unchanged rather
// than zero.
Animation keys(std::uint8_t type, std::initializer_list<std::pair<float, Vector>> list) {
  Animation a;
  a.type = type;
  a.allocKeys(std::uint32_t(list.size()));
  for (const auto& k : list) a.insertKey(k.first, k.second, 0);
  a.length = (list.end() - 1)->first;
  if (a.length > 0) a.timeScale = a.length;
  return a;
}

// The target lies straight down -z from the default eye, so no turn is needed. The view is the
// identity, with +x to the right and -y as the down axis.
TEST(ViewerTest, LookingAlongMinusZIsTheIdentity) {
  Viewer v;
  v.target = {0, 0, -10};
  expectNear(v.computeView(0), Matrix());
  expectNear(v.rightAxis, {1, 0, 0});
  expectNear(v.downAxis, {0, -1, 0});
}

// With the target straight up along +y, the expected view is a half turn of pi about y.
TEST(ViewerTest, LookingStraightUpTurnsHalfwayRound) {
  Viewer v;
  v.target = {0, 10, 0};
  expectNear(v.computeView(0), Matrix::rotation({0, 1, 0}, float(M_PI)));
}

// Eye to target is (0, 10, 10), of length sqrt(200) ≈ 14.14. The view must put the eye at the
// origin and the target that far along -z, whatever the roll of 0.3.
TEST(ViewerTest, ViewMovesTheEyeToTheOriginAndTheTargetInFront) {
  Viewer v;
  v.position = {100, 50, 0};
  v.target = {100, 50 + 10, 10};  // 45 degrees up, looking along +z
  v.roll = 0.3f;
  const Matrix view = v.computeView(0);
  expectNear(view.transformPoint(v.position), {0, 0, 0});
  const Vector t = view.transformPoint(v.target);
  EXPECT_NEAR(t.x, 0, 1e-3);
  EXPECT_NEAR(t.y, 0, 1e-3);
  EXPECT_NEAR(t.z, -std::sqrt(200.0f), 1e-3);
}

// Position keys (0, 0, 0) at time 0 and (10, 0, 0) at time 10 give (5, 0, 0) halfway, at time 5.
// After detachAnimations, hand-set fields must survive computeView at any time.
TEST(ViewerTest, TracksDriveEyeAndTargetUntilDetached) {
  Viewer v;
  v.addAnimation(keys(kAnimationPosition, {{0, {0, 0, 0}}, {10, {10, 0, 0}}}));
  v.addTargetAnimation(keys(kAnimationPosition, {{0, {0, 0, -10}}}));
  v.computeView(5);
  expectNear(v.position, {5, 0, 0});
  expectNear(v.target, {0, 0, -10});
  v.detachAnimations();
  v.position = {1, 2, 3};
  v.target = {1, 2, -3};
  for (float t : {0.0f, 5.0f}) {
    v.computeView(t);
    expectNear(v.position, {1, 2, 3});
  }
}

// A rotation track lands in the roll slot, with its type rewritten to kAnimationFov. A scale track
// lands in the field-of-view slot, and its x value 40 shows up as m[0] of the matrix at time 0.
TEST(ViewerTest, ScalarTracksLandInTheFieldOfViewSlots) {
  Viewer v;
  Animation turn = keys(kAnimationRotation, {{0, {0, 1, 0}}});
  v.addAnimation(turn);
  ASSERT_TRUE(v.animations[kViewerSlotRoll]);
  EXPECT_EQ(v.animations[kViewerSlotRoll]->type, kAnimationFov);
  v.addAnimation(keys(kAnimationScale, {{0, {40, 1, 1}}}));
  EXPECT_FLOAT_EQ(v.animations[kViewerSlotFov]->getMatrix(0).m[0], 40);
}

// Every misuse ends the process with code 255: a non-position target track, a second target track,
// a second track of one type, and a track already typed kAnimationFov.
TEST(ViewerTest, TrackMisuseIsFatal) {
  Viewer v;
  EXPECT_EXIT(v.addTargetAnimation(keys(kAnimationRotation, {{0, {0, 1, 0}}})), ExitedWithCode(255),
              HasSubstr("Viewer target supports only position keys"));
  v.addTargetAnimation(keys(kAnimationPosition, {{0, {}}}));
  EXPECT_EXIT(v.addTargetAnimation(keys(kAnimationPosition, {{0, {}}})), ExitedWithCode(255),
              HasSubstr("Viewer: duplicated target animation of type position"));
  v.addAnimation(keys(kAnimationPosition, {{0, {}}}));
  EXPECT_EXIT(v.addAnimation(keys(kAnimationPosition, {{0, {}}})), ExitedWithCode(255),
              HasSubstr("Viewer: duplicated animation of type position\n"));
  // The type is set directly. addAnimation rejects it, even though it turns rotation tracks into
  // this type itself.
  Animation fov;
  fov.type = kAnimationFov;
  EXPECT_EXIT(v.addAnimation(fov), ExitedWithCode(255), HasSubstr("Viewer: addAnimation called with unknown type\n"));
}

}  // namespace
