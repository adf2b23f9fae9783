// The figure functions through the registered scene's function table: a leg posed from a
// sequence and a pose file, its limb stretched between the posed joints, the root moved, the
// pose file read once per hosted scene, and the messages of unknown scenes and objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/model/model_expect.h"
#include "tests/scenes/scene3d_fixture.h"
#include "tools/pose_source.h"
#include "tools/sequence_source.h"

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

constexpr const char* kLeg = R"(
mesh DummySceneRoot dummy
mesh DummyHuefte dummy
  parent DummySceneRoot
mesh DummyKnie dummy
  parent DummySceneRoot
mesh MDBein cylinder 5 40 8 1
  parent DummySceneRoot
)";

std::string compiled(const CompileResult& r) {
  for (const auto& e : r.errors) ADD_FAILURE() << e;
  return {r.bytes.begin(), r.bytes.end()};
}

// The hip at (0, hipHeight, 0); the knee 40 below it at key 0, swung forward to z = 40 at key 1,
// and out sideways, level with the hip, at key 2 (stored first).
std::string legPose(int hipHeight = 100) {
  const std::string hip = "DummyHuefte 0 " + std::to_string(hipHeight) + " 0\n";
  return compiled(compilePoseSource("joint DummyHuefte\njoint DummyKnie\nkey 2\n" + hip + "DummyKnie 40 " +
                                        std::to_string(hipHeight) + " 0\nkey 0\n" + hip + "DummyKnie 0 " +
                                        std::to_string(hipHeight - 40) + " 0\nkey 1\n" + hip + "DummyKnie 0 " +
                                        std::to_string(hipHeight - 40) + " 40\n",
                                    "leg.va4.txt"));
}

class FigureFunctionsTest : public ::testing::Test {
 protected:
  void host(std::vector<std::pair<std::string, std::string>> files) {
    files.emplace_back("data\\kuppel.vxs", "load3ds data\\test\n");
    openSceneArchive(files, kLeg);
    studio.addScene("kuppel", "data\\kuppel.vxs", textures);
  }
  Object3D& object(const char* name) { return studio.findScene("kuppel").findObject(name); }
  void call(const char* function, std::initializer_list<const void*> args) {
    const ExportedFunction* f = studio.getFunction(function);
    ASSERT_NE(f, nullptr) << function;
    std::vector<const void*> values(args);
    values.resize(kMaxCallParameters);
    f->call(studio, FrameContext{}, 0, values.data());
  }

  Scene3DStudio studio{"Scene3DStudio"};
  RecordingTextures textures;
};

TEST_F(FigureFunctionsTest, PosedLegWithItsLimbStretchedBetweenTheJoints) {
  host({{"data\\leg.va4", legPose()},
        {"data\\leg.vt4", compiled(compileSequenceSource("step 0 0\nstep 1 1\nstep 1 2\n", "leg.vt4.txt"))}});
  EXPECT_EQ(studio.functionCount(), 6);
  const float blend = 0.75f, first = 0, second = 2, none = 0.5f;
  call("animateSequence", {"kuppel", "data\\leg.vt4", "data\\leg.va4", &blend});
  expectNear(object("DummyKnie").position, {20, 80, 20});  // halfway from key 1 to key 2
  call("animateGlobal", {"KUPPEL", "data\\leg.va4", &first, &second, &none});
  expectNear(object("DummyKnie").position, {20, 80, 0});
  call("orientate", {"kuppel", "MDBein", "DummyHuefte", "DummyKnie"});
  // The limb turns about its position, the middle of the cylinder (0, 20, 0), towards the hip,
  // and moves by the joints' midpoint (10, 90, 0).
  Object3D& limb = object("MDBein");
  expectNear(limb.position, {0, 20, 0});
  const Matrix& w = limb.getWorldMatrix(0);
  expectNear(w.transformPoint(limb.position), {10, 110, 0});
  const Vector up = w.transformPoint({0, 1, 0}) - w.transformPoint({0, 0, 0});
  expectNear(up, Vector{-20, 20, 0} * (1 / std::sqrt(800.0f)));
  const float x = 0, y = 100, z = 0;
  call("move", {"kuppel", "DummySceneRoot", &x, &y, &z});
  expectNear(object("DummySceneRoot").getWorldMatrix(0), Matrix::translation({0, -100, 0}));
  Pak_close();
}

TEST_F(FigureFunctionsTest, EachHostedSceneReadsAPoseFileOnce) {
  host({{"data\\leg.va4", legPose(100)}});
  const float key = 0, blend = 0;
  call("animateGlobal", {"kuppel", "data\\leg.va4", &key, &key, &blend});
  openTestPak({{"data\\leg.va4", legPose(300)}});
  call("animateGlobal", {"kuppel", "data\\leg.va4", &key, &key, &blend});
  expectNear(object("DummyHuefte").position, {0, 100, 0});
  Pak_close();
}

TEST_F(FigureFunctionsTest, UnknownScenesAndObjectsAreFatal) {
  host({});
  const float n = 0;
  EXPECT_EXIT(call("move", {"strasse", "DummySceneRoot", &n, &n, &n}), ExitedWithCode(255),
              HasSubstr("Scene3DStudio: Scene strasse not found"));
  EXPECT_EXIT(call("move", {"kuppel", "DummyNix", &n, &n, &n}), ExitedWithCode(255),
              HasSubstr("DummyNix not found in kuppel"));
  EXPECT_EXIT(call("orientate", {"kuppel", "MDBein", "DummyHuefte", "DummyFuss"}), ExitedWithCode(255),
              HasSubstr("DummyFuss not found in kuppel"));
  EXPECT_EXIT(call("animateSequence", {"kuppel", "data\\none.vt4", "data\\leg.va4", &n}), ExitedWithCode(255),
              HasSubstr("Sequence file data\\none.vt4 cannot be opened"));
  Pak_close();
}

// Values a figure cannot take: a move beyond the scripts' range or not finite, a limb between a
// joint and itself.
TEST_F(FigureFunctionsTest, AbsurdMovesAndLimbsAreFatal) {
  host({});
  const float n = 0, far = 1e30f, nan = std::nanf("");
  EXPECT_EXIT(call("move", {"kuppel", "DummySceneRoot", &n, &far, &n}), ExitedWithCode(255),
              HasSubstr("Scene3DStudio.move: y 1e+30 lies beyond +-1000000"));
  EXPECT_EXIT(call("move", {"kuppel", "DummySceneRoot", &nan, &n, &n}), ExitedWithCode(255),
              HasSubstr("Scene3DStudio.move: x nan lies beyond +-1000000"));
  EXPECT_EXIT(call("orientate", {"kuppel", "MDBein", "DummyHuefte", "DummyHuefte"}), ExitedWithCode(255),
              HasSubstr("Scene3DStudio.orientate: MDBein is stretched from DummyHuefte to itself"));
  Pak_close();
}

}  // namespace
