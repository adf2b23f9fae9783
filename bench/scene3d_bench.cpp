// The starter 3D scene of the archive: loading its script (with its mesh file, textures left
// out), and drawing it through "animate" on a hidden 640 x 480 context (llvmpipe when headless),
// each frame through the next camera, with an "executeScript" on the dome's opacity as the
// timeline sends it, and the heap allocations each frame makes.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <array>

#include "app/gl_window.h"
#include "bench/allocation_counter.h"
#include "pak/pak.h"
#include "scenes/managed_textures.h"
#include "scenes/scene3d_studio.h"
#include "scenes/scene_list.h"
#include "scenes/scene_script.h"
#include "timeline/part_dispatcher.h"

namespace {

class NoTextures : public TextureLookup {
 public:
  int get(const char*, bool) override { return 1; }
};

// Start-up's share of one scene: the script read and interpreted, the mesh file read, its
// primitives built and deformed, the drawing arrays prepared.
void BM_LoadScript(benchmark::State& state) {
  Pak_open();
  NoTextures textures;
  for (auto _ : state) {
    Scene3D scene("kuppel");
    loadScript(scene, "data\\kuppel.vxs", textures);
    benchmark::DoNotOptimize(scene.content.meshes.data());
  }
  Pak_close();
}
BENCHMARK(BM_LoadScript)->Unit(benchmark::kMillisecond);

Scene3DStudio& studio() {
  static Scene3DStudio* s = [] {
    Pak_open();
    GLWindow::createHidden(640, 480);
    GLWindow::resize(640, 480);
    auto* host = new Scene3DStudio("Scene3DStudio");
    ManagedTextures textures;
    host->addScenes(kSceneListFile, textures);
    return host;
  }();
  return *s;
}

// A 640 x 480 frame at demo time 0, as the clock stands while nothing advances it.
void call(Scene3DStudio& host, const char* function, float t, const void* const* args) {
  getFunctionByName(&host, function)->call(host, FrameContext{}, t, args);
}

void frame(Scene3DStudio& host, float t, int camera) {
  const std::array<float, 8> view = {float(camera), 1, 0, 0, 0, 0, 0, 0};
  const std::array<float, 5> opacity = {0.2f + 0.1f * float(camera), 0, 0, 0, 0};
  const void* script[8] = {"kuppel", "mesh kuppel", "opacity"};
  for (std::size_t i = 0; i < opacity.size(); ++i) script[i + 3] = &opacity[i];
  call(host, "executeScript", t, script);
  const void* args[9] = {"kuppel"};
  for (std::size_t i = 0; i < view.size(); ++i) args[i + 1] = &view[i];
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  call(host, "animate", t, args);
  glFinish();
}

// The driver allocates the first time it meets a new state combination; steady frames of the
// engine's own path allocate nothing. Reported: frames that allocated at all, and the mean.
void BM_Scene3DFrame(benchmark::State& state) {
  Scene3DStudio& host = studio();
  const int cameras = int(host.findScene("kuppel").content.viewers.size());
  long n = 0, allocatingFrames = 0;
  const long before = heapAllocations();
  for (auto _ : state) {
    const long start = heapAllocations();
    frame(host, float(n) / 60, 1 + int(n % cameras));
    ++n;
    allocatingFrames += heapAllocations() != start;
  }
  state.counters["allocs_per_frame"] = double(heapAllocations() - before) / double(n);
  state.counters["frames_allocating"] = double(allocatingFrames);
}
BENCHMARK(BM_Scene3DFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
