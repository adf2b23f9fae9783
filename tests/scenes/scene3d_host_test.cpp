// The 3D scene host: hosting from the scene list, finding scenes and objects, the camera in
// use, active lights, object counts and the functions it exports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/scenes/scene3d_fixture.h"

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

using HostTest = HostedSceneTest;

// The fixture's scene has a mesh and a light both named Strasse. The second check expects
// findObject to return the mesh, so meshes are searched before lights. Every name is compared
// without regard to case.
TEST_F(HostTest, FindObjectSearchesMeshesThenLightsIgnoringCase) {
  EXPECT_EQ(&scene.findObject("DUMMYSCENEROOT"), scene.content.meshes[0].get());
  EXPECT_EQ(scene.findObject("strasse").type, kObjectMesh);  // the mesh, not the light of that name
  EXPECT_EQ(&scene.findObject("FLASH"), scene.content.lights[0].get());
  // The fixture's scene has no fog until a viewer block sets a fog value, so this block creates
  // the fog before it is renamed and looked up.
  run({"viewer *", "fogcolor 0 0 0", "}"});
  scene.content.fog->setName("mist");
  EXPECT_EQ(&scene.findObject("Mist"), scene.content.fog.get());
  // EXPECT_EXIT runs the call in a child process, so the fatal exit with code 255 leaves this
  // test's scene as it was.
  EXPECT_EXIT(scene.findObject("camera01"), ExitedWithCode(255), HasSubstr("camera01 not found in kuppel"));
}

TEST_F(HostTest, CountsAndPreparedArrays) {
  // The mesh count of five includes the dummy root, while the vertex total below leaves dummies
  // out.
  const ObjectCounts c = scene.countObjects();
  EXPECT_EQ(c.meshes, 5u);
  EXPECT_EQ(c.lights, 2u);
  EXPECT_EQ(c.viewers, 2u);
  std::size_t vertices = 0;
  for (const auto& m : scene.content.meshes) {
    // Dummy meshes add no vertices and their arrays go unchecked. Every other mesh must hold three
    // array entries per vertex.
    if (m->isDummy()) continue;
    vertices += m->vertices.size();
    EXPECT_EQ(m->vertexArray.size(), 3 * m->vertices.size()) << m->name;  // "load3ds" prepared them
  }
  EXPECT_EQ(c.vertices, vertices);
  EXPECT_EQ(scene.displaySwitches[3], 0);
  // Both lights of the loaded scene start active, so both indices are collected, in scene order.
  EXPECT_EQ(scene.activeLights, (std::vector<std::int32_t>{0, 1}));
}

TEST_F(HostTest, CurrentViewerMessages) {
  scene.currentViewerIndex = 1;
  EXPECT_EQ(&scene.currentViewer(), scene.content.viewers[1].get());
  // Index 2 is one past the two viewers, 7 lies far beyond them and -3 is negative. Each is
  // refused with a message quoting the index.
  for (int index : {2, 7, -3}) {
    scene.currentViewerIndex = index;
    EXPECT_EXIT(scene.currentViewer(), ExitedWithCode(255),
                HasSubstr("Scene kuppel: viewer[" + std::to_string(index) + "] not defined!"));
  }
  // With no viewers at all, a different message is expected, whatever the index.
  scene.content.viewers.clear();
  EXPECT_EXIT(scene.currentViewer(), ExitedWithCode(255), HasSubstr("Scene kuppel: no viewers defined!"));
}

TEST(HostLightsTest, NineActiveLightsWarnOnceAndTheFirstEightAreUsed) {
  std::string source = "mesh DummySceneRoot dummy\n";
  // Each light gets its own position. The string is openSceneArchive's second argument and
  // supplies the objects that load3ds data\test reads in this script.
  for (int i = 0; i < 10; ++i) source += "light l" + std::to_string(i) + " omni\n  position 0 " + std::to_string(i) + " 0\n";
  openSceneArchive({{"lights.vxs", "load3ds data\\test\nlight l3\nactive 0\n}\n"}}, source);
  Scene3D scene("kuppel");
  RecordingTextures textures;
  ::testing::internal::CaptureStderr();
  // The exact comparison below allows only one warning, counting all ten lights. So the script's
  // later active 0 for l3 is not yet reflected in the count.
  loadScript(scene, "lights.vxs", textures);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Warning: Scene kuppel: 10 active lights (8 allowed)!\n");
  // Only the first eight active lights are kept, by index.
  EXPECT_EQ(scene.activeLights, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  ::testing::internal::CaptureStderr();
  scene.collectActiveLights();  // l3 is off now: nine
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Warning: Scene kuppel: 9 active lights (8 allowed)!\n");
  // After recollecting, index 3 is skipped and index 8 fills the eighth place.
  EXPECT_EQ(scene.activeLights, (std::vector<std::int32_t>{0, 1, 2, 4, 5, 6, 7, 8}));
}

// The list mixes CRLF line ends, a comment, leading spaces and a tab. Box is written with a
// capital but found as box.
TEST(HostListTest, TheSceneListAddsScenesFoundIgnoringCase) {
  openSceneArchive({{"data\\standard_scenes.vxs", "// scenes\r\n  kuppel data\\kuppel.vxs\r\n\tBox data\\box.vxs\r\n"},
                    {"data\\kuppel.vxs", "load3ds data\\test\n"},
                    {"data\\box.vxs", "// nothing loaded\n"}});
  Scene3DStudio studio("Scene3DStudio");
  RecordingTextures textures;
  studio.addScenes("data\\standard_scenes.vxs", textures);
  // ASSERT stops the test here if the count is wrong, so the finds below never run on a missing
  // scene.
  ASSERT_EQ(studio.hostedCount(), 2);
  // kuppel's script loads data\test, which gives the five meshes. box's script loads nothing.
  EXPECT_EQ(studio.findScene("KUPPEL").content.meshes.size(), 5u);
  EXPECT_EQ(studio.findScene("box").scriptName, "data\\box.vxs");
  studio.prepare();  // nothing of its own to prepare
  EXPECT_EXIT(studio.findScene("street"), ExitedWithCode(255), HasSubstr("Scene3DStudio: Scene street not found"));
}

TEST(HostListTest, MoreThanThirtyScenesAndUnknownScriptsAreFatal) {
  std::string list;
  // Thirty-one entries are one more than can be hosted.
  for (int i = 0; i < 31; ++i) list += "s" + std::to_string(i) + " data\\box.vxs\n";
  openSceneArchive({{"data\\standard_scenes.vxs", list},
                    {"data\\box.vxs", "// empty\n"},
                    {"bad.vxs", "kuppel data\\nope.vxs\n"}});
  Scene3DStudio studio("Scene3DStudio");
  RecordingTextures textures;
  // A list naming too many scenes is refused as a whole, with its scene count in the message.
  EXPECT_EXIT(studio.addScenes("data\\standard_scenes.vxs", textures), ExitedWithCode(255),
              HasSubstr("data\\standard_scenes.vxs names 31 scenes; at most 30 can be hosted"));
  EXPECT_EXIT(studio.addScenes("bad.vxs", textures), ExitedWithCode(255),
              HasSubstr("kuppel::loadScript(data\\nope.vxs) file not found"));
  // The two EXPECT_EXIT calls above ran in child processes, so the studio is still empty and every
  // one of these calls succeeds.
  for (int i = 0; i < kMaxHostedScenes; ++i) studio.addScene(("s" + std::to_string(i)).c_str(), "data\\box.vxs", textures);
  EXPECT_EXIT(studio.addScene("one more", "data\\box.vxs", textures), ExitedWithCode(255),
              HasSubstr("Scene3DStudio: cannot host scene one more, at most 30 scenes can be hosted"));
}

}  // namespace
