// Fuzzes the mesh-file reader with arbitrary bytes, then evaluates what loaded as a frame
// would: every world matrix, every camera and every light at a few times, so tracks, parent
// chains and generated geometry built from the bytes are all exercised.
#include <cstddef>
#include <cstdint>

#include "fuzz/fatal_as_exception.h"
#include "model/mesh_file.h"

namespace {

class AnyTexture : public TextureLookup {
 public:
  int get(const char* name, bool) override { return name[0] == 'x' ? -1 : 1; }
};

void evaluate(SceneContent& scene) {
  for (float t : {0.0f, 0.37f, 5.0f, -2.0f, 1e9f}) {
    for (auto& mesh : scene.meshes) {
      mesh->getWorldMatrix(t);
      mesh->getRotationMatrix(t);
    }
    for (auto& viewer : scene.viewers) viewer->computeView(t);
    for (auto& light : scene.lights) light->placeForTime(t);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SceneContent scene;
  AnyTexture textures;
  runRejectingFatal([&] {
    readMeshFile(data, size, "fuzz.vx4", "fuzz", scene, &textures);
    for (auto& mesh : scene.meshes) mesh->prepareArrays();
    evaluate(scene);
  });
  return 0;
}
