// Mesh compiler: exact bytes of a small source, ids and rows it computes, and its messages.
#include "tools/mesh_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "model/mesh_file.h"
#include "model/primitives.h"
#include "tests/model/model_expect.h"

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

// Compiles as scene.txt and reports the first error as a failure without stopping. It then reads
// the bytes back with readMeshFile into a fresh SceneContent, so tests check meshes as the loader
// sees them.
SceneContent compileAndRead(const std::string& source) {
  const MeshCompileResult r = compileMeshSource(source, "scene.txt");
  EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0]);
  SceneContent scene;
  readMeshFile(r.bytes.data(), r.bytes.size(), "scene.vx4", "test", scene, nullptr);
  return scene;
}

// The text after # is dropped: the light's name in the bytes is Omni01 alone.
TEST(MeshSourceTest, SmallSourceGivesTheExactBytes) {
  const MeshCompileResult r = compileMeshSource(
      "mesh DummySceneRoot dummy\n"
      "  position 1 2 3\n"
      "light Omni01 omni  # a lamp\n"
      "  position 10 -1 0\n"
      "viewer cam\n"
      "  eye 0 0 0\n"
      "  target 5 0 0 -1\n",
      "scene.txt");
  ASSERT_TRUE(r.errors.empty());
  // Numbers take two bytes, low byte first, and a key writes its frame and then z, y, x. For
  // example, target 5 0 0 -1 becomes frame 5,0, then z -1 as 0xff,0xff, then y and x as 0,0.
  const unsigned char expected[] = {
      3,                                             // groups
      1, 0, 0,                                       // one mesh
      0, 'D', 'u', 'm', 'm', 'y', 'S', 'c', 'e', 'n', 'e', 'R', 'o', 'o', 't', 0,  // dummy
      0, 0, 0, 0xff, 0xff,                           // no texture, id 0, no parent
      0, 2,                                          // no modifiers, two tracks
      4, 0, 0, 0, 1, 0, 0,  0, 0xff, 0, 0, 0, 0,  0, 0, 0, 0, 0, 1,  // rows that read back unturned
      0, 1, 0, 0, 0, 3, 0, 2, 0, 1, 0,               // position key frame 0: z 3, y 2, x 1
      1, 0, 1,                                       // one light
      0, 'O', 'm', 'n', 'i', '0', '1', 0, 0, 0, 0xff, 0xff, 0, 1,
      0, 1, 0, 0, 0, 0, 0, 0xff, 0xff, 10, 0,        // position key: z 0, y -1, x 10
      1, 0, 2,                                       // one viewer
      0, 'c', 'a', 'm', 0, 0, 0, 0xff, 0xff, 0, 2,
      0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,               // eye
      3, 1, 0, 5, 0, 0xff, 0xff, 0, 0, 0, 0,         // target at frame 5: z -1, y 0, x 0
  };
  // ElementsAreArray checks the length as well as each byte, so a trailing extra byte fails too.
  EXPECT_THAT(r.bytes, ElementsAreArray(expected));
}

// A takes id 1 as given, B gets the free id 0 and C the next free one, 2. Parent a finds A, so
// names match regardless of case, as the duplicate-name error below also shows.
TEST(MeshSourceTest, IdsFillTheGapsAndParentsAreFoundByName) {
  const SceneContent scene = compileAndRead(
      "mesh A dummy\n  id 1\nmesh B dummy\n  parent a\nmesh C dummy\n  parent B\n");
  EXPECT_EQ(scene.meshes[0]->id, 1u);
  EXPECT_EQ(scene.meshes[1]->id, 0u);
  EXPECT_EQ(scene.meshes[2]->id, 2u);
  EXPECT_EQ(scene.meshes[1]->parent, scene.meshes[0].get());
  EXPECT_EQ(scene.meshes[2]->parent, scene.meshes[1].get());
}

TEST(MeshSourceTest, TurnAndScaleGiveRowsForBothArrangements) {
  // plain is the reference box built directly; compiled vertices are compared index by index, so
  // their order must match buildBox's.
  Mesh plain;
  buildBox(plain, 10, 20, 30, 1);
  // Without rows, turn or scale a mesh stands as built, whichever arrangement its name selects.
  for (const char* name : {"MDArm", "Arm"}) {
    SCOPED_TRACE(name);
    // The 0.05 tolerance absorbs rounding between the stored rows and the box built directly.
    const SceneContent scene = compileAndRead(std::string("mesh ") + name + " box 10 20 30\n");
    for (std::size_t i = 0; i < plain.vertices.size(); ++i)
      expectNear(scene.meshes[0]->vertices[i].position, plain.vertices[i].position, 0.05f);
  }
  // 90 degrees about z (counter-clockwise: x goes to y), then doubled along x first.
  for (const char* name : {"MDArm", "Arm"}) {
    SCOPED_TRACE(name);
    const SceneContent scene =
        compileAndRead(std::string("mesh ") + name + " box 10 20 30\n  turn 0 0 90\n  scale 2 1 1\n");
    for (std::size_t i = 0; i < plain.vertices.size(); ++i) {
      const Vector p = plain.vertices[i].position;
      // Scale acts before the turn: vertex (5, -10, 15) scales to (10, -10, 15) and turns to (10,
      // 10, 15), which is {-p.y, 2*p.x, p.z}.
      expectNear(scene.meshes[0]->vertices[i].position, {-p.y, 2 * p.x, p.z}, 0.05f);
    }
  }
}

// A source paired with text that its first error must contain.
struct BadSource {
  const char* source;
  const char* message;
};

TEST(MeshSourceTest, ErrorsNameTheFileAndLine) {
  // Only the first error is checked, and only as a substring, so a row may give a prefix of a
  // longer message. The last row's limit works out as two 65538-vertex spheres making 131076, over
  // 131072.
  const BadSource cases[] = {
      {"fog on\n", "scene.txt:1: 'fog' outside a mesh, light or viewer"},
      {"mesh A\n", "scene.txt:1: 'mesh' takes a name and a primitive"},
      {"mesh A pyramid 3\n", "scene.txt:1: unknown primitive 'pyramid'"},
      {"mesh A box 1 2\n", "scene.txt:1: 'mesh' takes a name and a primitive"},
      {"mesh A box 1 2 40000\n", "scene.txt:1: a size must be a whole number from -32768 to 32767, not '40000'"},
      {"mesh A sphere 10 0\n", "scene.txt:1: a subdivision, segment or ring count must be a whole number from 1 to 255"},
      {"mesh A dummy\n  parent Nobody\n", "scene.txt:2: no mesh named 'Nobody'"},
      {"mesh A dummy\nmesh a dummy\n", "scene.txt:2: a mesh named 'a' exists already"},
      {"mesh A dummy\n  id 4\nmesh B dummy\n  id 4\n", "scene.txt:3: the id 4 is given to two meshes"},
      {"mesh A dummy\n  rows 1 2 3 4 5 6 7 8 9\n  turn 0 0 1\n", "scene.txt:3: give either rows or turn and scale"},
      {"mesh A dummy\n  wobble 1\n", "scene.txt:2: unknown mesh statement 'wobble'"},
      {"mesh A dummy\n  turn 0 x 0\n", "scene.txt:2: an angle must be a number, not 'x'"},
      {"mesh A dummy\n  bend 0 1 0 45\n", "scene.txt:2: 'bend' takes an axis X Y Z, a direction X Y Z and an angle"},
      {"mesh A box 100 100 100\n  scale 200 1 1\n", "scene.txt:1: turn and scale give a row entry beyond 16 bits"},
      {"mesh DummySceneRoot dummy\nlight L omni\n  position 10 0 0 0\n  position 5 0 0 0\n", "scene.txt:4: key frames of a track must rise: 5 after 10"},
      {"light L strobe\n", "scene.txt:1: 'light' takes a name and omni or spot"},
      {"light L omni\n", "scene.txt:1: lights hang under the mesh DummySceneRoot, which this file lacks"},
      {"mesh A dummy\n  parent B\nmesh B dummy\n  parent A\n", "scene.txt:1: the parents of A form a loop"},
      {"mesh A\x01 dummy\n", "scene.txt:1: 'A\x01' holds a control character"},
      {"mesh A dummy\n  texture st\x7fone\n", "scene.txt:2: 'st\x7fone' holds a control character"},
      {"viewer V\n  eye 1 2\n", "scene.txt:2: 'eye' takes [FRAME] X Y Z"},
      {"viewer V\n  position 1 2 3\n", "scene.txt:2: unknown viewer statement 'position'"},
      {"mesh AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA dummy\n", "scene.txt:1: the name 'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA' is longer"},
      // A twist or bend beyond a turn tears the surface into triangles across the screen.
      {"mesh A sphere 2000 12\n  twist 0 1 0 32767\n", "scene.txt:2: the twist 32767 lies beyond -113 to 113"},
      {"mesh A sphere 2000 12\n  bend 1 0 0 0 0 1 -361\n", "scene.txt:2: the bend -361 lies beyond -360 to 360"},
      // A sphere of 255 segments makes 65538 vertices: one fits, two do not.
      {"mesh A sphere 2000 255\nmesh B sphere 2000 255\n", "scene.txt:2: the meshes up to B make more than 131072 vertices"},
  };
  for (const BadSource& c : cases) {
    // Each case compiles on its own, so the errors of one source do not carry into the next.
    const MeshCompileResult r = compileMeshSource(c.source, "scene.txt");
    // ASSERT ends the whole test at the first source that compiles cleanly, and later cases then
    // go unchecked.
    ASSERT_FALSE(r.errors.empty()) << c.source;
    EXPECT_THAT(r.errors[0], HasSubstr(c.message)) << c.source;
    EXPECT_TRUE(r.bytes.empty());
  }
  // Eleven boxes of subdivision 50, one per line, each with the same vertex count v.
  std::string boxes;
  for (int i = 0; i < 11; ++i) boxes += "mesh B" + std::to_string(i) + " box 1 1 1 50\n";
  const MeshCompileResult r = compileMeshSource(boxes, "scene.txt");
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0], "scene.txt:9: the meshes up to B8 make more than 131072 vertices");
}

}  // namespace
