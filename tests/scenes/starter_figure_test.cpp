// The starter robot as the scene, its pose files and the timeline make it dance: every joint
// the pose files name exists, every key the sequences reach is in both pose files, and at every
// point of every dance the limbs the timeline stretches reach from joint to joint (read from the
// timeline's 3D scene as the build writes it).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "model/figure_motion.h"
#include "tests/scenes/scene3d_fixture.h"
#include "tests/support/source_files.h"
#include "tools/pose_source.h"
#include "tools/sequence_source.h"

namespace {

std::string sourceFile(const std::string& path) { return readFile(sourceDir() + "/" + path); }

std::string compiled(const CompileResult& r, const std::string& name) {
  for (const auto& e : r.errors) ADD_FAILURE() << name << ": " << e;
  return {r.bytes.begin(), r.bytes.end()};
}

const char* const kPoseFiles[] = {"test.va4", "test_arm.va4"};
const char* const kSequenceFiles[] = {"test.vt4", "wave.vt4", "tada.vt4"};

struct Limb {
  std::string name, joint1, joint2;
};

// The value of `key "VALUE"` on a line of the timeline source, or "".
std::string quotedValue(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(key + " \"");
  if (at == std::string::npos) return "";
  const std::size_t start = at + key.size() + 2;
  return line.substr(start, line.find('"', start) - start);
}

// The limbs the timeline stretches with "orientate", in its order.
std::vector<Limb> timelineLimbs() {
  std::istringstream in(readFile(GDE_SCENE_BLOCK));
  std::vector<Limb> limbs;
  bool inOrientate = false;
  for (std::string line; std::getline(in, line);) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line.compare(first, 14, "Scene3DStudio.") == 0) {
      inOrientate = line.compare(first, 23, "Scene3DStudio.orientate") == 0;
      if (inOrientate) limbs.emplace_back();
    }
    if (!inOrientate) continue;
    for (auto [key, field] : {std::pair{"name", &Limb::name}, {"parent1", &Limb::joint1}, {"parent2", &Limb::joint2}}) {
      const std::string value = quotedValue(line, key);
      if (!value.empty()) limbs.back().*field = value;
    }
  }
  return limbs;
}

class StarterFigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::pair<std::string, std::string>> files = {{"data\\kuppel.vxs", sourceFile("data/data/kuppel.vxs")}};
    for (const char* f : kPoseFiles)
      files.emplace_back(std::string("data\\") + f, compiled(compilePoseSource(sourceFile(std::string("data/data/") + f + ".txt"), f), f));
    for (const char* f : kSequenceFiles)
      files.emplace_back(std::string("data\\") + f,
                         compiled(compileSequenceSource(sourceFile(std::string("data/data/") + f + ".txt"), f), f));
    openSceneArchive(files, sourceFile("data/data/test.vx4.txt"));
    loadScript(scene, "data\\kuppel.vxs", textures);
  }

  Vector worldPoint(Object3D& o, const Vector& p) { return o.getWorldMatrix(0).transformPoint(p); }

  // The largest distance of a limb's ends from its joints after posing and stretching.
  float worstGap(const std::vector<Limb>& limbs, std::string& where) {
    float worst = 0;
    for (const Limb& limb : limbs) {
      Mesh& mesh = static_cast<Mesh&>(scene.findObject(limb.name.c_str()));
      orientateLimb(mesh, scene.findObject(limb.joint1.c_str()), scene.findObject(limb.joint2.c_str()));
      float top = 0;
      for (const MeshVertex& v : mesh.vertices) top = std::max(top, v.position.y);
      const Vector ends[2][2] = {{worldPoint(mesh, {0, top, 0}), worldPoint(scene.findObject(limb.joint1.c_str()), {})},
                                 {worldPoint(mesh, {}), worldPoint(scene.findObject(limb.joint2.c_str()), {})}};
      for (const auto& e : ends) {
        const Vector d = e[0] - e[1];
        const float gap = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (gap > worst) worst = gap, where = limb.name;
      }
    }
    return worst;
  }

  Scene3D scene{"kuppel"};
  RecordingTextures textures;
};

TEST_F(StarterFigureTest, PoseFilesNameJointsOfTheScene) {
  for (const char* f : kPoseFiles) {
    const AnimationCache::Pose& pose = scene.animationCache.pose((std::string("data\\") + f).c_str(), scene.content, "kuppel");
    EXPECT_GE(pose.objects.size(), 4u) << f;
    for (const Object3D* o : pose.objects) EXPECT_TRUE(o->flags & kObjectDummy) << f << ": " << o->name;
  }
}

TEST_F(StarterFigureTest, TimelineStretchesLimbsOfTheScene) {
  const std::vector<Limb> limbs = timelineLimbs();
  ASSERT_EQ(limbs.size(), 9u);
  for (const Limb& limb : limbs) {
    EXPECT_EQ(scene.findObject(limb.name.c_str()).type, kObjectMesh) << limb.name;
    EXPECT_TRUE(scene.findObject(limb.joint1.c_str()).flags & kObjectDummy) << limb.joint1;
    EXPECT_TRUE(scene.findObject(limb.joint2.c_str()).flags & kObjectDummy) << limb.joint2;
  }
}

// Limbs meet their joints at the keys to the unit the files are written in; between keys, where
// the joints move in straight lines, a limb turning parts from them a little, which must stay
// well inside the balls on the joints (the smallest, at the elbows, has a radius of 17).
constexpr float kGapAtKey = 2, kGapBetweenKeys = 8;

// Every sequence through both pose files (a missing key would end the test), at a hundred
// points.
TEST_F(StarterFigureTest, LimbsStayOnTheirJointsThroughEveryDance) {
  const std::vector<Limb> limbs = timelineLimbs();
  for (const char* sequence : kSequenceFiles) {
    const std::string file = std::string("data\\") + sequence;
    int duration = 0;
    for (const SequenceStep& step : scene.animationCache.sequence(file.c_str())) duration += step.duration;
    for (int i = 0; i < 100; ++i) {
      const float blend = i / 100.0f;
      for (const char* pose : kPoseFiles)
        poseAlongSequence(scene.animationCache, scene.content, "kuppel", file.c_str(),
                          (std::string("data\\") + pose).c_str(), blend);
      std::string where;
      const float gap = worstGap(limbs, where);
      const bool atKey = i * duration % 100 == 0;
      EXPECT_LT(gap, atKey ? kGapAtKey : kGapBetweenKeys) << sequence << " at " << blend << ": " << where;
    }
  }
}

// The dip in the "ta-da", between two keys through both pose files.
TEST_F(StarterFigureTest, LimbsStayOnTheirJointsInTheFinalDip) {
  const std::vector<Limb> limbs = timelineLimbs();
  for (float blend : {0.0f, 0.5f, 1.0f}) {
    for (const char* pose : kPoseFiles)
      poseBetweenKeys(scene.animationCache, scene.content, "kuppel", (std::string("data\\") + pose).c_str(), 8, 11, blend);
    std::string where;
    EXPECT_LT(worstGap(limbs, where), blend == 0.5f ? kGapBetweenKeys : kGapAtKey) << blend << ": " << where;
  }
}

}  // namespace
