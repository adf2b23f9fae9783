// Keyframe tracks: wrap and time scale, interpolation kinds, relative rotations, fatal misuse.
#include "model/animation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/model/model_expect.h"
#include "core/spline.h"

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

struct KeySpec {
  float time;
  Vector v;
  float scalar;
};

// timeScale 0 stands for the track's length: track time then equals call time.
Animation track(std::uint8_t type, std::initializer_list<KeySpec> keys, float timeScale = 0, bool loop = false) {
  Animation a;
  a.type = type;
  a.allocKeys(std::uint32_t(keys.size()));
  for (const KeySpec& k : keys) a.insertKey(k.time, k.v, k.scalar);
  // The length is taken from the last key in the list, so callers list keys in ascending time; an
  // empty list gives length 0.
  a.length = keys.size() ? (keys.end() - 1)->time : 0;
  // A positive timeScale passed in wins; otherwise the length is used, and 1 when the length is 0,
  // so timeScale never ends up 0. Example: keys at 0 and 40 with timeScale 10 map call time 2.5 to
  // track time 2.5 * 40 / 10 = 10.
  a.timeScale = timeScale > 0 ? timeScale : a.length > 0 ? a.length : 1;
  a.loop = loop;
  return a;
}

TEST(AnimationTest, OneKeyHoldsAtEveryTime) {
  // A single key is held whatever the time, including negative and very large times on a looped
  // track.
  const Animation a = track(kAnimationPosition, {{0, {1, 2, 3}, 0}}, 10, true);
  for (float t : {0.0f, 5.0f, 1e6f, -3.0f}) expectNear(a.getMatrix(t), Matrix::translation({1, 2, 3}));
}

TEST(AnimationTest, LoopedTracksWrapAndScaleTime) {
  // With timeScale 10 over length 40, call time t becomes track time 4t: 2.5 gives 10, and 12.5
  // gives 50, which wraps to 10. Both land a quarter of the way from x 0 to x 40.
  const Animation a = track(kAnimationPosition, {{0, {0, 0, 0}, 0}, {40, {40, 0, 0}, 0}}, 10, true);
  expectNear(a.getMatrix(-5).translationPart(), {20, 0, 0});  // t = -20, wrapped to 20
  expectNear(a.getMatrix(2.5f).translationPart(), {10, 0, 0});
  expectNear(a.getMatrix(12.5f).translationPart(), {10, 0, 0});
  // Huge times wrap at once instead of adding the length forever.
  EXPECT_TRUE(std::isfinite(a.getMatrix(-1e30f).m[3]));
  // Without loop the track clamps. Time -5 holds the first key, and 50 (track time 200) holds the
  // last.
  const Animation once = track(kAnimationPosition, {{0, {0, 0, 0}, 0}, {40, {40, 0, 0}, 0}}, 10, false);
  expectNear(once.getMatrix(-5).translationPart(), {0, 0, 0});
  expectNear(once.getMatrix(50).translationPart(), {40, 0, 0});
}

TEST(AnimationTest, RotationKeysTurnRelativeToTheKeyBefore) {
  const Animation a = track(kAnimationRotation, {{0, {0, 1, 0}, 0}, {10, {0, 1, 0}, float(M_PI)}});
  const Matrix expected =
      Matrix::rotation({0, 1, 0}, 0).then(Matrix::rotation({0, 1, 0}, float(M_PI / 2)));
  // Halfway between the keys the second key's angle of pi is applied by half, after the first
  // key's zero turn.
  expectNear(a.getMatrix(5), expected);
  // Three keys without spline: the second segment applies keys 0 and 1, then half of key 2.
  Animation b = track(kAnimationRotation, {{0, {0, 1, 0}, 0.5f}, {10, {1, 0, 0}, 1}, {20, {0, 0, 1}, 2}});
  // Spline off gives straight-line blending, so the expected product of rotations is exact.
  b.spline = false;
  // At 15, halfway from key 1 to key 2, keys 0 and 1 apply in full and key 2's angle of 2 is
  // halved to 1.
  expectNear(b.getMatrix(15), Matrix::rotation({0, 1, 0}, 0.5f)
                                  .then(Matrix::rotation({1, 0, 0}, 1))
                                  .then(Matrix::rotation({0, 0, 1}, 1)));
}

TEST(AnimationTest, FieldOfViewSitsInTheFirstEntry) {
  const Animation a = track(kAnimationFov, {{0, {}, 60}, {10, {}, 80}});
  Matrix expected;
  expected.m[0] = 70;
  // Halfway from 60 to 80 gives 70 in m[0]; the rest of the expected matrix is Matrix(), which
  // MathTest compares against as the identity.
  expectNear(a.getMatrix(5), expected);
}

TEST(AnimationTest, MoreKeysFollowTheSplineOrStraightLines) {
  // Three keys follow the spline by default, so x (m[0]) and z (m[10]) at time 4 must equal
  // calcSpline over the same key times.
  Animation a = track(kAnimationScale, {{0, {1, 1, 1}, 0}, {10, {3, 2, 1}, 0}, {20, {1, 0, 5}, 0}});
  const float times[] = {0, 10, 20}, xs[] = {1, 3, 1}, zs[] = {1, 1, 5};
  const Matrix m = a.getMatrix(4);
  EXPECT_FLOAT_EQ(m.m[0], calcSpline(times, xs, 3, 4));
  EXPECT_FLOAT_EQ(m.m[10], calcSpline(times, zs, 3, 4));
  a.spline = false;
  // With straight lines, y goes from 2 at time 10 to 0 at time 20, so time 15 gives 1 in m[5].
  EXPECT_FLOAT_EQ(a.getMatrix(15).m[5], 1);
}

TEST(AnimationTest, MisuseIsFatal) {
  Animation untyped;
  // Each misuse ends the process with exit code 255 and a message on stderr.
  EXPECT_EXIT(untyped.allocKeys(1), ExitedWithCode(255), HasSubstr("Animation: allocKeys() without type\n"));
  EXPECT_EXIT(untyped.insertKey(0, {}, 0), ExitedWithCode(255), HasSubstr("Animation: insertKey() without type\n"));
  EXPECT_EXIT(untyped.getMatrix(0), ExitedWithCode(255), HasSubstr("Animation: getMatrix() without type\n"));
  Animation a;
  a.type = kAnimationPosition;
  a.allocKeys(2);
  // Keys are allocated here but none is inserted yet, which getMatrix rejects.
  EXPECT_EXIT(a.getMatrix(0), ExitedWithCode(255), HasSubstr("anim without keyframes\n"));
  a.insertKey(3, {}, 0);
  EXPECT_EXIT(a.insertKey(3, {}, 0), ExitedWithCode(255), HasSubstr("Animation: same keyframe twice\n"));
  a.insertKey(4, {}, 0);
  // The two allocated slots are filled by keys 3 and 4, so a third key overflows them.
  EXPECT_EXIT(a.insertKey(5, {}, 0), ExitedWithCode(255), HasSubstr("more keys than the 2 allocated"));
}

}  // namespace
