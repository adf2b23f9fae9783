// A small hosted scene for the 3D scene tests: a mesh file compiled from a source, scripts in an
// archive, and a texture lookup that records what it was asked for.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scenes/scene3d_studio.h"
#include "scenes/scene_script.h"
#include "tests/support/pak_image.h"
#include "tools/mesh_source.h"

// Meshes, a light named like a mesh, and two cameras.
constexpr const char* kTestMeshSource = R"(
mesh DummySceneRoot dummy
mesh Strasse box 400 10 200
  parent DummySceneRoot
mesh lampe1 cylinder 10 100 8 1
  parent DummySceneRoot
  position -100 0 0
mesh lampe2 cone 20 40 8 1
  parent lampe1
  position -100 100 0
mesh Kopf sphere 40 8
  position 0 50 0
light flash omni
  position 0 300 0
light Strasse spot
  position 0 100 0
  target 0 0 0
viewer camera01
  eye 0 100 -500
  target 0 0 0
viewer camera02
  eye 0 200 -500
  eye 100 200 -400 -500
  target 0 0 0
)";

class RecordingTextures : public TextureLookup {
 public:
  int get(const char* name, bool repeat) override {
    asked.emplace_back(name, repeat);
    return int(asked.size()) + 10;
  }
  std::vector<std::pair<std::string, bool>> asked;
};

inline std::string compiledMesh(const std::string& source) {
  const MeshCompileResult r = compileMeshSource(source, "test.vx4.txt");
  for (const auto& e : r.errors) ADD_FAILURE() << e;
  return {r.bytes.begin(), r.bytes.end()};
}

// An archive with the test mesh file "data\test.vx4" and the given extra files.
inline void openSceneArchive(std::vector<std::pair<std::string, std::string>> files,
                             const std::string& meshSource = kTestMeshSource) {
  files.emplace_back("data\\test.vx4", compiledMesh(meshSource));
  openTestPak(files);
}

class HostedSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    openSceneArchive({});
    run("load3ds data\\test");
  }
  // Interprets lines as a script's lines (already lower-cased and trimmed).
  void run(std::initializer_list<const char*> lines) {
    for (const char* l : lines) interpretLine(scene, l, "test.vxs", textures);
  }
  void run(const char* line) { interpretLine(scene, line, "test.vxs", textures); }
  Mesh& mesh(const char* name) { return static_cast<Mesh&>(scene.findObject(name)); }
  Light& light(std::size_t i) { return *scene.content.lights[i]; }

  Scene3D scene{"kuppel"};
  RecordingTextures textures;
};
