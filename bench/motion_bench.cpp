// The figure's moves per frame: a body and an arm posed through two sequences (alternating
// between two pose files, as the production's timeline does), limbs stretched between the
// joints and the root moved. The frame counts heap allocations, which must stay at zero once
// the files are cached.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/allocation_counter.h"
#include "model/figure_motion.h"
#include "pak/pak.h"
#include "scenes/scene_files.h"
#include "tests/support/pak_image.h"
#include "tools/pose_source.h"
#include "tools/sequence_source.h"

namespace {

constexpr int kJoints = 16, kLimbs = 12;

std::string compiled(const CompileResult& r) {
  if (!r.errors.empty()) {
    std::fprintf(stderr, "%s\n", r.errors[0].c_str());
    std::abort();
  }
  return {r.bytes.begin(), r.bytes.end()};
}

// Six keys (stored 3, 4, 5, 0, 1, 2) over joints first to last.
std::string poseSource(int first, int last) {
  std::string s;
  for (int j = first; j < last; ++j) s += "joint Joint" + std::to_string(j) + "\n";
  for (int k : {3, 4, 5, 0, 1, 2}) {
    s += "key " + std::to_string(k) + "\n";
    for (int j = first; j < last; ++j)
      s += "Joint" + std::to_string(j) + " " + std::to_string(j * 5 + k) + " " + std::to_string(100 - j * 3) + " " +
           std::to_string(k * 2) + "\n";
  }
  return s;
}

std::string sequenceSource() {
  std::string s = "step 0 0\n";
  for (int i = 1; i < 25; ++i) s += "step 1 " + std::to_string(i % 6) + "\n";
  return s;
}

void BM_FigureFrame(benchmark::State& state) {
  openTestPak({{"data\\body.va4", compiled(compilePoseSource(poseSource(0, 12), "body"))},
               {"data\\arm.va4", compiled(compilePoseSource(poseSource(12, kJoints), "arm"))},
               {"data\\dance.vt4", compiled(compileSequenceSource(sequenceSource(), "dance"))}});
  SceneContent scene;
  scene.meshes.push_back(std::make_unique<Mesh>());
  scene.meshes.back()->setName("DummySceneRoot");
  for (int j = 0; j < kJoints; ++j) {
    scene.meshes.push_back(std::make_unique<Mesh>());
    scene.meshes.back()->setName("Joint" + std::to_string(j));
  }
  std::vector<std::unique_ptr<Mesh>> limbs(kLimbs);
  for (auto& limb : limbs) limb = std::make_unique<Mesh>();
  AnimationCache cache{kArchiveMotionFiles};
  float blend = 0;
  long allocated = 0;
  for (auto _ : state) {
    const long before = heapAllocations();
    moveObject(*scene.meshes[0], {0, blend, 0});
    poseAlongSequence(cache, scene, "bench", "data\\dance.vt4", "data\\body.va4", blend);
    poseAlongSequence(cache, scene, "bench", "data\\dance.vt4", "data\\arm.va4", 1 - blend);
    for (int i = 0; i < kLimbs; ++i) orientateLimb(*limbs[i], *scene.meshes[1 + i], *scene.meshes[2 + i]);
    allocated += heapAllocations() - before;
    blend += 0.001f;
    if (blend >= 1) blend = 0;
  }
  // The first frame reads the files.
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocated) / double(state.iterations()));
  Pak_close();
}
BENCHMARK(BM_FigureFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
