// The scene model's files read from the archive: the mesh file's appended extension, names
// compared as the archive compares them, and the messages of missing files.
#include "scenes/scene_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/pak_image.h"
#include "tests/support/test_bytes.h"

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

TEST(SceneFilesTest, MeshFileTakesItsExtensionAndAMissingOneIsNamed) {
  // One group of one dummy mesh named Root, without modifiers or tracks.
  const Bytes file = Bytes().u8(1).u16(1).u8(0).u8(0).str("Root").str("").u16(1).u16(0xffff).u8(0).u8(0);
  openTestPak({{"data\\test.vx4", file.s}});
  SceneContent scene;
  loadMeshFile("data\\test", "kuppel", scene, nullptr);
  ASSERT_EQ(scene.meshes.size(), 1u);
  EXPECT_EQ(scene.meshes[0]->name, "Root");
  EXPECT_EXIT(loadMeshFile("data\\test.vx4", "kuppel", scene, nullptr), ExitedWithCode(255),
              HasSubstr("Own3DSReader: data\\test.vx4.vx4 not found"));
  Pak_close();
}

TEST(SceneFilesTest, MotionFilesLoadAndMissingOnesAreNamed) {
  const Bytes pose = Bytes().u16(1).u16(1).str("J").u16(4).vec(1, 2, 3);
  const Bytes sequence = Bytes().u16(1).u16(2).u16(4);
  openTestPak({{"data\\wave.va4", pose.s}, {"data\\wave.vt4", sequence.s}});
  EXPECT_EQ(kArchiveMotionFiles.pose("DATA\\Wave.va4").keyIds, std::vector<int>{4});
  EXPECT_EQ(kArchiveMotionFiles.sequence("data\\wave.vt4").size(), 1u);
  EXPECT_EXIT(loadPoseFile("data\\clap.va4"), ExitedWithCode(255),
              HasSubstr("Pose file data\\clap.va4 cannot be opened"));
  EXPECT_EXIT(loadSequenceFile("data\\clap.vt4"), ExitedWithCode(255),
              HasSubstr("Sequence file data\\clap.vt4 cannot be opened"));
  Pak_close();
}

}  // namespace
