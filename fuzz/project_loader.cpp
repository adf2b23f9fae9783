// Fuzzes the project loader with arbitrary bytes, then starts and runs what loaded so the
// parameters (linear, spline, sine) are evaluated on whatever keys the bytes describe.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/fatal_as_exception.h"
#include "timeline/part_dispatcher.h"

namespace {

class FuzzScene : public Scene {
 public:
  explicit FuzzScene(const char* name) : Scene(name) {
    addFunction(&ignore, "clearBuffers");
    addFunction(&ignore, "drawWindowsFont");
    addFunction(&ignore, "animate");
  }

 private:
  static void ignore(Scene&, float, const void* const*) {}
};

void playThrough(PartDispatcher& d) {
  d.start();
  const float end = d.endTime();
  for (int i = 0; i <= 32; ++i) d.run(end * float(i) / 32.0f);
  for (const auto& part : d.parts()) part->run(part->start + part->duration * 0.75f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PartDispatcher d;
  d.addScene(std::make_unique<FuzzScene>("SceneHelper"));
  d.addScene(std::make_unique<FuzzScene>("Scene3DStudio"));
  runRejectingFatal([&] {
    d.loadProjectBytes(data, size, "fuzz.vxp");
    playThrough(d);
  });
  return 0;
}
