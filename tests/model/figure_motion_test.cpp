// The figure's moves: limb tilts and orientation, moves, pose blending, the sequence parameter
// over steps, the per-scene file cache, and the messages of unknown keys and objects.
#include "model/figure_motion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "tests/model/model_expect.h"
#include "tools/pose_source.h"
#include "tools/sequence_source.h"

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

const float kPi = float(M_PI);

TEST(FigureMotionTest, LimbTilt) {
  const struct {
    Vector d;
    float tilt;
  } cases[] = {
      {{0, 5, 0}, 0},       {{0, -5, 0}, kPi},         {{5, 0, 0}, kPi / 2}, {{0, 0, -5}, kPi / 2},
      {{3, 3, 0}, kPi / 4}, {{0, -3, 3}, 3 * kPi / 4}, {{0, 0, 0}, 0},
  };
  // The tilt is the angle from +y. Straight down gives pi, sideways gives pi/2 and (3, 3, 0) gives
  // pi/4. The zero vector gives 0.
  for (const auto& c : cases) EXPECT_NEAR(limbTilt(c.d), c.tilt, 1e-5f) << c.d.x << " " << c.d.y << " " << c.d.z;
}

// The holder owns the new mesh object, so the returned reference stays valid as long as the holder
// does.
Object3D& joint(std::unique_ptr<Object3D>& holder, const Vector& position) {
  holder = std::make_unique<Object3D>(kObjectMesh);
  holder->position = position;
  return *holder;
}

// A limb modelled along +y about the origin (its position) points from the joints' midpoint
// towards the first joint, and sits at the midpoint.
TEST(FigureMotionTest, OrientateStretchesTheLimbBetweenTheJoints) {
  const struct {
    const char* what;
    Vector a, b, tip;  // joints, and where the limb's point (0, 10, 0) lands
  } cases[] = {
      {"straight above", {0, 50, 0}, {0, 10, 0}, {0, 40, 0}},
      {"straight below", {0, 10, 0}, {0, 50, 0}, {0, 20, 0}},
      {"sideways", {40, 0, 0}, {0, 0, 0}, {30, 0, 0}},
      {"sideways in z", {0, 0, -40}, {0, 0, 0}, {0, 0, -30}},
  };
  // Example, straight above: the joints at y 50 and 10 have midpoint y 30. The limb's +y points
  // towards the first joint at its modelled length, so the point (0, 10, 0) lands at y 40.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Object3D> a, b, limb;
    Object3D& l = joint(limb, {0, 0, 0});
    l.translate({7, 7, 7});  // dropped by the reset
    orientateLimb(l, joint(a, c.a), joint(b, c.b));
    const Matrix& w = l.getWorldMatrix(0);
    const Vector mid = (c.a + c.b) * 0.5f;
    expectNear(w.transformPoint({0, 0, 0}), mid);
    expectNear(w.transformPoint({0, 10, 0}), c.tip);
    // The straight-below case turns the limb by pi, where the turning axis is not unique, so every
    // entry is checked for being finite.
    for (float e : w.m) EXPECT_TRUE(std::isfinite(e));
  }
}

TEST(FigureMotionTest, MoveDropsEarlierTransforms) {
  std::unique_ptr<Object3D> a, b, limb;
  Object3D& l = joint(limb, {1, 2, 3});
  orientateLimb(l, joint(a, {40, 0, 0}), joint(b, {0, 0, 0}));
  // moveObject replaces the orientation with a plain translation. currentPosition still adds the
  // move to the base position: (1, 2, 3) + (0, 100, 0) = (1, 102, 3).
  moveObject(l, {0, 100, 0});
  expectNear(l.getWorldMatrix(0), Matrix::translation({0, 100, 0}));
  expectNear(l.currentPosition, {1, 102, 3});
}

TEST(FigureMotionTest, SequencePointOverSteps) {
  // Each step is a duration and the key it reaches; the previous step's key is where it starts.
  // The total duration is 2, so blend 0.75 means time 1.5: halfway through the last step, from key
  // 1 to key 2. A negative blend clamps to the start, and 1 or more poses nothing.
  const std::vector<SequenceStep> steps = {{0, 0}, {1, 1}, {1, 2}};
  const struct {
    float blend;
    bool posed;
    int from, to;
    float within;
  } cases[] = {
      {0.75f, true, 1, 2, 0.5f}, {0.25f, true, 0, 1, 0.5f},    {0, true, 0, 1, 0},  {0.5f, true, 1, 2, 0},
      {-0.5f, true, 0, 1, 0},    {0.999f, true, 1, 2, 0.998f}, {1, false, 0, 0, 0}, {1.5f, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blend);
    SequencePoint p;
    ASSERT_EQ(sequencePoint(steps, c.blend, p), c.posed);
    if (!c.posed) continue;
    EXPECT_EQ(p.fromKey, c.from);
    EXPECT_EQ(p.toKey, c.to);
    EXPECT_NEAR(p.blend, c.within, 1e-5f);
  }
  SequencePoint p;
  // An empty sequence and one whose durations are all 0 both pose nothing.
  EXPECT_FALSE(sequencePoint({}, 0.5f, p));
  EXPECT_FALSE(sequencePoint({{0, 3}, {0, 4}}, 0, p));
  // A step of no duration in the middle is passed over: 0.5 starts the last step, from key 5.
  ASSERT_TRUE(sequencePoint({{1, 3}, {0, 5}, {1, 6}}, 0.5f, p));
  EXPECT_EQ(p.fromKey, 5);
  EXPECT_EQ(p.toKey, 6);
}

// The files the cache below reads, by name; a test sets them before it poses.
std::map<std::string, std::string> gFiles;

// A name the test did not provide records a failure and returns an empty string; the string is
// static, so the returned reference stays valid.
const std::string& fileBytes(const char* name) {
  const auto it = gFiles.find(name);
  if (it == gFiles.end()) ADD_FAILURE() << name << " read but not given";
  static const std::string none;
  return it == gFiles.end() ? none : it->second;
}

// poseFile and sequenceFile adapt the stored bytes to the two readers the cache is built with,
// passing the name along for messages.
PoseFile poseFile(const char* name) {
  const std::string& b = fileBytes(name);
  return readPoseFile(reinterpret_cast<const unsigned char*>(b.data()), b.size(), name);
}

std::vector<SequenceStep> sequenceFile(const char* name) {
  const std::string& b = fileBytes(name);
  return readSequenceFile(reinterpret_cast<const unsigned char*>(b.data()), b.size(), name);
}

// A figure of two joints and a pose file whose keys are stored out of order: key k places the
// knee at height 10 k and the foot at 100 + k.
struct Figure {
  SceneContent scene;
  AnimationCache cache{{poseFile, sequenceFile}};
  Object3D* knee;
  Object3D* foot;

  Figure() {
    // The pose file names its joints "dummyknie" and "DUMMYFUSS", so posing these meshes shows
    // that joint names are matched without regard to case.
    for (const char* name : {"DummySceneRoot", "DummyKnie", "DummyFuss"}) {
      scene.meshes.push_back(std::make_unique<Mesh>());
      scene.meshes.back()->setName(name);
      scene.meshes.back()->flags = kObjectDummyFlags;
    }
    // Indices 1 and 2 follow the push order above.
    knee = scene.meshes[1].get();
    foot = scene.meshes[2].get();
  }
};

std::string compiled(const CompileResult& r) {
  // gtest evaluates the streamed r.errors[0] only when the expectation fails, so an empty error
  // list is never indexed.
  EXPECT_TRUE(r.errors.empty()) << r.errors[0];
  return std::string(r.bytes.begin(), r.bytes.end());
}

std::string legPose(int footBase = 100) {
  std::string s = "joint dummyknie\njoint DUMMYFUSS\n";
  // Keys are written in the order 2, 0, 1, so the reader must find each key by its number, not by
  // its position.
  for (int k : {2, 0, 1})
    s += "key " + std::to_string(k) + "\nDummyKnie 0 " + std::to_string(10 * k) + " 0\nDummyFuss 0 " +
         std::to_string(footBase + k) + " 0\n";
  return compiled(compilePoseSource(s, "leg.va4.txt"));
}

TEST(FigureMotionTest, AnimateSequenceBlendsTheKeysOfItsStep) {
  gFiles = {{"data\\leg.va4", legPose()},
            {"data\\leg.vt4", compiled(compileSequenceSource("step 0 0\nstep 1 1\nstep 1 2\n", "leg.vt4.txt"))}};
  Figure f;
  // This translation must be dropped by posing, which the check on transformed below confirms.
  f.knee->translate({5, 5, 5});
  // 0.75 over the steps' total of 2 is time 1.5, halfway from key 1 to key 2. The knee goes 10 to
  // 20 and lands at 15; the foot goes 101 to 102 and lands at 101.5.
  poseAlongSequence(f.cache, f.scene, "kuppel", "data\\leg.vt4", "data\\leg.va4", 0.75f);
  expectNear(f.knee->position, {0, 15, 0});
  expectNear(f.foot->position, {0, 101.5f, 0});
  EXPECT_FALSE(f.knee->transformed);
  // 0.25 is halfway from key 0 to key 1, so the knee lands at 5.
  poseAlongSequence(f.cache, f.scene, "kuppel", "data\\leg.vt4", "data\\leg.va4", 0.25f);
  expectNear(f.knee->position, {0, 5, 0});
  // At or beyond 1 nothing is posed.
  for (float blend : {1.0f, 2.0f}) {
    poseAlongSequence(f.cache, f.scene, "kuppel", "data\\leg.vt4", "data\\leg.va4", blend);
    expectNear(f.knee->position, {0, 5, 0});
  }
  // 2.9 acts as key 2 here: a quarter of the way from 20 to key 0's 0 gives 15.
  poseBetweenKeys(f.cache, f.scene, "kuppel", "data\\leg.va4", 2.9f, 0, 0.25f);
  expectNear(f.knee->position, {0, 15, 0});
}

TEST(FigureMotionTest, EachFileIsReadOnceAndAlternatingFilesStayCached) {
  gFiles = {{"data\\leg.va4", legPose(100)}, {"data\\arm.va4", legPose(200)}};
  Figure f;
  poseBetweenKeys(f.cache, f.scene, "kuppel", "data\\leg.va4", 0, 1, 0);
  poseBetweenKeys(f.cache, f.scene, "kuppel", "data\\arm.va4", 0, 1, 0);
  // The arm file's key 0 puts the foot at its base of 200.
  expectNear(f.foot->position, {0, 200, 0});
  // Other bytes under both names now: the cached poses are used.
  gFiles = {{"data\\leg.va4", legPose(300)}, {"data\\arm.va4", legPose(400)}};
  // The path in different case still finds the cached leg pose: key 1 in full puts the foot at
  // 101, not at 301 from the new bytes.
  poseBetweenKeys(f.cache, f.scene, "kuppel", "DATA\\LEG.va4", 0, 1, 1);
  expectNear(f.foot->position, {0, 101, 0});
  // Blend 1 towards key 0 gives the arm's cached 200, not 400.
  poseBetweenKeys(f.cache, f.scene, "kuppel", "data\\arm.va4", 1, 0, 1);
  expectNear(f.foot->position, {0, 200, 0});
  // Clearing the cache makes the next pose read the new bytes, so the foot lands at 300.
  f.cache.clear();
  poseBetweenKeys(f.cache, f.scene, "kuppel", "data\\leg.va4", 0, 0, 0);
  expectNear(f.foot->position, {0, 300, 0});
}

TEST(FigureMotionTest, UnknownKeysObjectsAndFilesAreFatal) {
  // The ghost pose names a joint that the figure's scene lacks.
  const std::string ghost = compiled(compilePoseSource("joint DummyGhost\nkey 0\nDummyGhost 0 0 0\n", "g.va4.txt"));
  gFiles = {{"data\\leg.va4", legPose()},
            {"data\\ghost.va4", ghost},
            {"data\\far.vt4", compiled(compileSequenceSource("step 1 7\n", "far.vt4.txt"))}};
  Figure f;
  EXPECT_EXIT(poseBetweenKeys(f.cache, f.scene, "kuppel", "data\\leg.va4", 0, 7, 0.5f), ExitedWithCode(255),
              HasSubstr("Pose file data\\leg.va4 has no key 7"));
  // The sequence reaches key 7, which leg.va4 lacks, so posing along it fails with the same
  // message as asking for the key directly.
  EXPECT_EXIT(poseAlongSequence(f.cache, f.scene, "kuppel", "data\\far.vt4", "data\\leg.va4", 0.5f),
              ExitedWithCode(255), HasSubstr("Pose file data\\leg.va4 has no key 7"));
  EXPECT_EXIT(poseBetweenKeys(f.cache, f.scene, "kuppel", "data\\ghost.va4", 0, 0, 0), ExitedWithCode(255),
              HasSubstr("Error: DummyGhost not found in kuppel\n"));
}

}  // namespace
