// Mesh-file reader: stored vector order, fallback names, the two row arrangements, records of
// every kind from the compiled sample, and the messages of bad files.
#include "model/mesh_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "model/primitives.h"
#include "tests/model/model_expect.h"
#include "tests/support/test_bytes.h"
#include "tools/mesh_source.h"

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// A group is a u16 record count followed by a u8 kind; the cases below use kind 0 for meshes, 1
// for lights and 2 for viewers.
Bytes group(int count, int kind) { return Bytes().u16(count).u8(kind); }

// A mesh record head: primitive, name, texture, id, parent.
Bytes meshHead(int primitive, const std::string& name, int id = 1, int parent = 0xffff, const std::string& texture = "") {
  return Bytes().u8(primitive).str(name).str(texture).u16(id).u16(parent);
}

// A position track is kind 0 and one key with a u16 of 0, followed by the vector.
Bytes positionTrack(int x, int y, int z) { return Bytes().u8(0).u16(1).u16(0).vec(x, y, z); }

// The file name "test.vx4" and the scene name "kuppel" passed here are the ones the expected
// messages quote.
void read(const Bytes& file, SceneContent& scene, TextureLookup* textures = nullptr) {
  readMeshFile(reinterpret_cast<const unsigned char*>(file.s.data()), file.s.size(), "test.vx4", "kuppel", scene,
               textures);
}

std::string sourceDir() { return GDE_SOURCE_DIR; }

std::string readSource(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file yields an empty string, which the sample test asserts against.
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(MeshFileTest, VectorsAreStoredZYXAndEmptyNamesComeFromTheIds) {
  SceneContent scene;
  read(Bytes().u8(1).add(group(1, 0)).add(meshHead(0, "", 0x12, 0xffff)).u8(0).u8(1).u8(0).u16(1).u16(0)
           .u16(100).u16(130).u16(0),
       scene);
  ASSERT_EQ(scene.meshes.size(), 1u);
  const Mesh& m = *scene.meshes[0];
  // The empty name is built from the id 0x12 and the parent 0xffff as two four-digit hex fields.
  EXPECT_EQ(m.name, "0012FFFF");
  EXPECT_EQ(m.flags, kObjectDummyFlags);
  // The key's u16 values 100, 130 and 0 are read as z, y and x, giving (0, 130, 100).
  expectNear(m.currentPosition, {0, 130, 100});
}

TEST(MeshFileTest, OrientationRowsOfRobotPartsAndOfOtherObjects) {
  Mesh plain;
  buildBox(plain, 10, 20, 30, 1);
  const auto boxWithRows = [](const std::string& name, Bytes rows) {
    // Box sizes 10, 20 and 30, one subdivision, no modifiers and one track of kind 4, which
    // carries the three rows that follow.
    return Bytes().u8(1).add(group(1, 0)).add(meshHead(1, name)).u16(10).u16(20).u16(30).u8(1).u8(0).u8(1).u8(4).add(rows);
  };
  SceneContent robot, street;
  read(boxWithRows("MDKopf", Bytes().vec(0, 0, 256).vec(0, 256, 0).vec(256, 0, 0)), robot);
  read(boxWithRows("Strasse", Bytes().vec(0, 1190, 0).vec(0, 0, -1190).vec(1190, 0, 0)), street);
  // The two meshes differ only in name and rows. MDKopf's unit rows of 256 come out as a swap of x
  // and z, while Strasse's rows of length 1190 come out as a uniform scale of 1190/256.
  const float s = 1190.0f / 256;
  for (std::size_t i = 0; i < plain.vertices.size(); ++i) {
    const Vector p = plain.vertices[i].position;
    expectNear(robot.meshes[0]->vertices[i].position, {p.z, p.y, p.x});
    expectNear(street.meshes[0]->vertices[i].position, {p.x * s, p.y * s, p.z * s}, 1e-3f);
  }
}

TEST(MeshFileTest, SkewWarnsAndSkipsItsSixBytes) {
  SceneContent scene;
  const Bytes file = Bytes().u8(1).add(group(1, 0)).add(meshHead(0, "Joint")).u8(1).u8(2).u16(1).u16(2).u16(3)
                         .u8(1).add(positionTrack(4, 5, 6));
  testing::internal::CaptureStderr();
  read(file, scene);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Warning: skew doesn't work right now\n"));
  expectNear(scene.meshes[0]->currentPosition, {4, 5, 6});
}

class RecordingTextures : public TextureLookup {
 public:
  // get logs each name with + or - for the repeat flag. Only "data\stone" resolves, to 7; any
  // other name gives -1, which the "texture" case below turns into a fatal message.
  int get(const char* name, bool repeat) override {
    asked += std::string(name) + (repeat ? "+" : "-");
    return std::string(name) == "data\\stone" ? 7 : -1;
  }
  std::string asked;
};

TEST(MeshFileTest, CompiledSampleReadsBackWithItsGraph) {
  const std::string source = readSource(sourceDir() + "/tests/model/sample_scene.vx4.txt");
  ASSERT_FALSE(source.empty());
  const MeshCompileResult compiled = compileMeshSource(source, "sample");
  ASSERT_TRUE(compiled.errors.empty()) << compiled.errors[0];
  SceneContent scene;
  RecordingTextures textures;
  readMeshFile(compiled.bytes.data(), compiled.bytes.size(), "sample.vx4", "kuppel", scene, &textures);
  // The only texture looked up is "data\stone", with repeat on.
  EXPECT_EQ(textures.asked, "data\\stone+");

  ASSERT_EQ(scene.meshes.size(), 6u);
  ASSERT_EQ(scene.lights.size(), 2u);
  ASSERT_EQ(scene.viewers.size(), 2u);
  // The root is found under a name in different case.
  Object3D* root = scene.findObject("DUMMYSCENEROOT");
  ASSERT_NE(root, nullptr);
  const Mesh& street = static_cast<const Mesh&>(*scene.findObject("street"));
  EXPECT_EQ(street.texture, 7);
  EXPECT_EQ(street.textureName, "data\\stone");
  EXPECT_EQ(street.parent, root);
  // Turned by 90 degrees about y: the corner (200, 0, -100) of side 0 lands at (-100, 0, -200).
  expectNear(street.vertices[0].position, {-100, 0, -200}, 0.5f);
  const Mesh& head = static_cast<const Mesh&>(*scene.findObject("MDKopf"));
  EXPECT_EQ(head.id, 18u);
  EXPECT_EQ(head.parent, scene.findObject("DummyHals"));
  EXPECT_EQ(head.vertices.size(), 9u * 9u + 2u);
  // Placed relative to its parent: the head at 150 under the neck at 120.
  expectNear(head.currentPosition, {0, 30, 0});
  const Mesh& pillar = static_cast<const Mesh&>(*scene.findObject("Pillar"));
  EXPECT_TRUE(pillar.arraysBuilt);
  // Placed relative to the street's key as read, whatever the order of the records.
  expectNear(pillar.currentPosition, {50, 10, 0});

  const Light& omni = *scene.lights[0];
  const Light& spot = *scene.lights[1];
  EXPECT_FALSE(omni.spot);
  EXPECT_TRUE(spot.spot);
  EXPECT_FLOAT_EQ(spot.spotAngle, 90);
  EXPECT_FLOAT_EQ(omni.lum, 1);
  EXPECT_FLOAT_EQ(omni.size, 0);
  EXPECT_TRUE(omni.active);
  expectNear(omni.position, {0, 300, 0});
  expectNear(omni.basePosition, {0, 300, 0});
  EXPECT_EQ(omni.parent, root);
  ASSERT_TRUE(spot.targetAnimation);
  // The spot light's position track holds two keys.
  EXPECT_EQ(spot.animations[kSlotPosition]->count(), 2u);

  Viewer& cam = *scene.viewers[1];
  EXPECT_EQ(cam.name, "camera02");
  ASSERT_TRUE(cam.animations[kViewerSlotPosition]);
  EXPECT_EQ(cam.animations[kViewerSlotPosition]->count(), 3u);
  EXPECT_FLOAT_EQ(cam.animations[kViewerSlotPosition]->timeScale, 10);
  cam.computeView(5);  // halfway through the 10-second loop: frame 50
  expectNear(cam.position, {400, 100, 0}, 0.5f);
}

struct BadFile {
  const char* what;
  Bytes bytes;
  const char* message;
};

TEST(MeshFileTest, BadFilesEndWithAMessageNamingTheFile) {
  // A dummy root with no modifiers and no tracks, used where a case needs one valid mesh before
  // its bad record.
  const Bytes root = meshHead(0, "DummySceneRoot").u8(0).u8(0);
  // The cases trace these range rules. A u16 parent of 0xffff means none, while 0xfffe is reported
  // as 65534. A bend stored as 0x10000 - 361 is read back as -361. A twist may reach 113. Counts
  // that cannot fit in the remaining bytes are rejected before anything is allocated, as with
  // 65535 meshes and 60000 keys.
  const BadFile cases[] = {
      {"cut short", Bytes().u8(1).add(group(1, 0)).add(meshHead(1, "Box")).u16(10), "test.vx4 is truncated"},
      {"group count", Bytes().u8(1).add(group(65535, 0)).add(root), "test.vx4: 65535 meshes cannot fit"},
      {"bytes after the last group", Bytes().u8(1).add(group(1, 0)).add(root).u8(7),
       "test.vx4 has 1 unexpected bytes after its last group"},
      {"key count", Bytes().u8(1).add(group(1, 2)).u8(0).str("cam").u16(0).u16(0).u8(0).u8(1).u8(0).u16(60000),
       "test.vx4: 60000 keys cannot fit"},
      {"no keys", Bytes().u8(1).add(group(1, 0)).add(meshHead(0, "J")).u8(0).u8(1).u8(0).u16(0), "test.vx4: track without keys"},
      {"sphere", Bytes().u8(1).add(group(1, 0)).add(meshHead(4, "Ball")).u16(40).u8(0), "test.vx4: sphere Ball with 0 segments"},
      {"cylinder rings", Bytes().u8(1).add(group(1, 0)).add(meshHead(2, "Pipe")).u16(4).u16(9).u8(8).u8(0),
       "test.vx4: cylinder Pipe with 0 rings"},
      {"cone segments", Bytes().u8(1).add(group(1, 0)).add(meshHead(3, "Hat")).u16(4).u16(9).u8(0).u8(1),
       "test.vx4: cone Hat with 0 segments"},
      {"box", Bytes().u8(1).add(group(1, 0)).add(meshHead(1, "Crate")).u16(4).u16(4).u16(4).u8(0),
       "test.vx4: box Crate with 0 subdivisions"},
      {"long name", Bytes().u8(1).add(group(1, 0)).u8(0).str(std::string(600, 'a')), "test.vx4: a name at offset"},
      {"light modifiers", Bytes().u8(2).add(group(1, 0)).add(root).add(group(1, 1)).u8(0).str("L").u16(0).u16(0).u8(1),
       "Lights can't have modifiers in the moment"},
      {"viewer modifiers", Bytes().u8(1).add(group(1, 2)).u8(0).str("C").u16(0).u16(0).u8(1),
       "Viewers can't have modifiers in the moment"},
      {"light target", Bytes().u8(1).add(group(1, 1)).u8(1).str("S").u16(0).u16(0).u8(0).u8(1).u8(1).u16(1).u16(0)
                           .vec(0, 1, 0).u16(1),
       "Lights support only position keys"},
      {"viewer target", Bytes().u8(1).add(group(1, 2)).u8(0).str("C").u16(0).u16(0).u8(0).u8(1).u8(2).u16(1).u16(0)
                            .vec(1, 1, 1),
       "Viewer target supports only position keys"},
      {"no root", Bytes().u8(1).add(group(1, 1)).u8(0).str("L").u16(0).u16(0).u8(0).u8(0),
       "DummySceneRoot not found in kuppel"},
      {"loop", Bytes().u8(1).add(group(2, 0)).add(meshHead(0, "A", 1, 2)).u8(0).u8(0).add(meshHead(0, "B", 2, 1)).u8(0).u8(0),
       "test.vx4: the parents of A form a loop or nest deeper than 256"},
      {"own parent", Bytes().u8(1).add(group(1, 0)).add(meshHead(0, "A", 3, 3)).u8(0).u8(0), "the parents of A form a loop"},
      {"texture", Bytes().u8(1).add(group(1, 0)).add(meshHead(0, "T", 1, 0xffff, "data\\nothing")).u8(0).u8(0),
       "Texture 'data\\nothing' not found!"},
      {"light kind", Bytes().u8(2).add(group(1, 0)).add(root).add(group(1, 1)).u8(9).str("L").u16(0).u16(0).u8(0).u8(0),
       "test.vx4: light L is of kind 9 (0 omni, 1 spot)"},
      {"shared id", Bytes().u8(1).add(group(2, 0)).add(meshHead(0, "A", 1)).u8(0).u8(0).add(meshHead(0, "B", 1)).u8(0).u8(0),
       "test.vx4: the meshes A and B share the id 1"},
      {"parent 32767", Bytes().u8(1).add(group(1, 0)).add(meshHead(0, "A", 1, 32767)).u8(0).u8(0),
       "test.vx4: the parent 32767 of mesh A is no mesh of the file"},
      {"parent -2", Bytes().u8(1).add(group(1, 0)).add(meshHead(0, "A", 1, 0xfffe)).u8(0).u8(0),
       "test.vx4: the parent 65534 of mesh A is no mesh of the file"},
      {"twist", Bytes().u8(1).add(group(1, 0)).add(meshHead(1, "T")).u16(9).u16(9).u16(9).u8(1).u8(1).u8(0)
                    .vec(0, 1, 0).u16(114),
       "test.vx4: twist 114 of mesh T lies beyond -113 to 113"},
      {"bend", Bytes().u8(1).add(group(1, 0)).add(meshHead(1, "B")).u16(9).u16(9).u16(9).u8(1).u8(1).u8(1)
                   .vec(1, 0, 0).vec(0, 0, 1).u16(0x10000 - 361),
       "test.vx4: bend -361 of mesh B lies beyond -360 to 360"},
  };
  Bytes huge = Bytes().u8(1).add(group(11, 0));
  for (int i = 0; i < 11; ++i) huge.add(meshHead(1, "Big" + std::to_string(i))).u16(1).u16(1).u16(1).u8(255).u8(0).u8(0);
  SceneContent hugeScene;
  // The message names Big0, so the first box with 255 subdivisions already passes the vertex
  // limit.
  EXPECT_EXIT(read(huge, hugeScene), ExitedWithCode(255), HasSubstr("test.vx4: the meshes up to Big0 make more than 131072 vertices"));
  Bytes twisted = Bytes().u8(1).add(group(1, 0)).add(meshHead(1, "Twisted")).u16(1).u16(1).u16(1).u8(100).u8(5);
  // The box itself is not rejected for its vertices, but five twists over it pass the modifier
  // limit.
  for (int i = 0; i < 5; ++i) twisted.u8(0).vec(0, 1, 0).u16(18);
  EXPECT_EXIT(read(twisted, hugeScene), ExitedWithCode(255),
              HasSubstr("test.vx4: the modifiers up to mesh Twisted work on more than 262144 vertices"));
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingTextures textures;
    SceneContent scene;
    // Each case reads into a fresh scene with the recording lookup, so texture lookups other than
    // "data\stone" fail.
    EXPECT_EXIT(read(c.bytes, scene, &textures), ExitedWithCode(255), HasSubstr(c.message));
  }
}

}  // namespace
