// Fuzzes the scene-script interpreter: the input is a script that runs on a scene whose mesh
// file ("data\test") holds meshes, lights and cameras, and afterwards a few commands run as
// "executeScript" runs them (not lower-cased), so every keyword, value and block reaches the
// interpreter. Fatal messages are expected; crashes are findings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fatal_as_exception.h"
#include "scenes/scene3d.h"
#include "scenes/scene_script.h"
#include "tests/support/pak_image.h"
#include "tools/mesh_source.h"

namespace {

constexpr const char* kMeshSource = R"(
mesh DummySceneRoot dummy
mesh Strasse box 400 10 200
  parent DummySceneRoot
mesh lampe1 cylinder 10 100 8 1
  parent Strasse
mesh MDKopf sphere 40 8
light flash spot
  position 0 300 0
  target 0 0 0
viewer camera01
  eye 0 100 -500
  target 0 0 0
)";

class AnyTexture : public TextureLookup {
 public:
  int get(const char* name, bool) override { return name[0] == 'x' ? -1 : 1; }
};

std::string meshFile() {
  const std::vector<unsigned char> bytes = compileMeshSource(kMeshSource, "fuzz.vx4.txt").bytes;
  return {bytes.begin(), bytes.end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  static const std::string mesh = meshFile();
  const std::vector<unsigned char> pak = makePakImage({{"data\\test.vx4", mesh}, {"fuzz.vxs", script}});
  Pak_openImage(pak.data(), pak.size());
  Scene3D scene("fuzz");
  AnyTexture textures;
  runRejectingFatal([&] {
    loadScript(scene, "fuzz.vxs", textures);
    // As the timeline writes them: five numbers after every command, checked as a script's are.
    for (const char* line : {"}", "mesh MD*", "Opacity 0.5", "diffuse 0.1 0.2",
                             "opacity 0.500000 0.000000 0.000000 0.000000 0.000000", "furlayers 16.000000 1000.000000 0.000000 0.000000 0.000000", "}", "viewer *",
                             "fov 40.000000 0.000000 0.000000 0.000000 0.000000", "fov 1e39", "}"})
      interpretLine(scene, line, "fuzz", textures);
    scene.countObjects();
  });
  Pak_close();
  return 0;
}
