// Scene-model costs: loading a mesh file the size of the production's (83 meshes, 5 lights,
// 6 cameras), one frame of world matrices, cameras and lights over it, and single track and
// matrix evaluations. The frame counts heap allocations, which must stay at zero.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/allocation_counter.h"
#include "model/mesh_file.h"
#include "tools/mesh_source.h"

namespace {

// A robot of joints and limbs under a root, street furniture and flying objects.
std::string productionSizedSource() {
  // The text is written in the source language that compileMeshSource reads. It holds 1 root, 20
  // dummies and 62 shapes, which makes the 83 meshes, followed by 5 lights and 6 viewers.
  std::string s = "mesh DummySceneRoot dummy\n";
  // Dummy i hangs from Dummy i/2 (integer division), so the dummies form a binary tree. Dummy 0
  // hangs from the root, Dummy 1 from Dummy 0, and Dummy 9 from Dummy 4. Dummy i's x position is i
  // * 10.
  for (int i = 0; i < 20; ++i)
    s += "mesh Dummy" + std::to_string(i) + " dummy\n  parent " + (i ? "Dummy" + std::to_string(i / 2) : "DummySceneRoot") +
         "\n  position " + std::to_string(i * 10) + " 100 0\n";
  // Shape i uses shapes[i % 4]: box, cylinder, cone, sphere, then the cycle repeats.
  const char* const shapes[] = {"box 40 80 20 2", "cylinder 10 60 16 4", "cone 20 40 16 3", "sphere 30 16"};
  for (int i = 0; i < 62; ++i) {
    // Shape i is named Obj when i is a multiple of 3 and MDPart otherwise, for example Obj0,
    // MDPart1, MDPart2, Obj3. Its parent is Dummy i % 20, so Dummies 0 and 1 carry four shapes
    // each and the other eighteen carry three.
    s += std::string(i % 3 ? "mesh MDPart" : "mesh Obj") + std::to_string(i) + " " + shapes[i % 4] + "\n  parent Dummy" +
         std::to_string(i % 20) + "\n  texture data\\stone\n  turn " + std::to_string(i * 7) + " 30 0\n  position 5 " +
         std::to_string(i) + " 0\n";
    // Shapes 0, 5, …, 60 get a twist, which is 13 shapes. Shapes 0, 7, …, 56 get a bend, which is
    // 9 shapes. Shape 0 gets both.
    if (i % 5 == 0) s += "  twist 0 1 0 18\n";
    if (i % 7 == 0) s += "  bend 0 0 1 0 1 0 30\n";
  }
  // Lights 0 and 1 are omni lights. Lights 2 to 4 are spots aimed at the origin and spread 50
  // apart along z.
  for (int i = 0; i < 5; ++i)
    s += "light Light" + std::to_string(i) + (i < 2 ? " omni\n" : " spot\n  target 0 0 0\n") + "  position 0 300 " +
         std::to_string(i * 50) + "\n";
  for (int i = 0; i < 6; ++i)
    s += "viewer camera0" + std::to_string(i) + "\n  eye 0 0 100 -500\n  eye 40 300 200 0\n  eye 80 0 100 500\n"
         "  eye 100 0 100 -500\n  target 0 0 50 0\n  target 100 100 50 0\n";
  return s;
}

// If compilation fails, the first error is printed and the process aborts, so no benchmark ever
// times a partial mesh file.
std::vector<unsigned char> productionSizedFile() {
  const MeshCompileResult r = compileMeshSource(productionSizedSource(), "bench.vx4.txt");
  if (!r.errors.empty()) {
    std::fprintf(stderr, "%s\n", r.errors[0].c_str());
    std::abort();
  }
  return r.bytes;
}

// Returns 1 for every name and flag, so the mesh file's texture references resolve without
// generating any textures.
class FixedTexture : public TextureLookup {
 public:
  int get(const char*, bool) override { return 1; }
};

// The drawing arrays are prepared after the file is read, so their cost is counted in the load
// time.
void load(const std::vector<unsigned char>& bytes, SceneContent& scene) {
  FixedTexture textures;
  readMeshFile(bytes.data(), bytes.size(), "bench.vx4", "bench", scene, &textures);
  for (auto& mesh : scene.meshes) mesh->prepareArrays();
}

// The file is compiled once, outside the timed loop. Each iteration loads into a fresh
// SceneContent, so destroying that scene is timed too. The reported vertex count comes from the
// last iteration.
void BM_MeshFileLoad(benchmark::State& state) {
  const auto bytes = productionSizedFile();
  std::size_t vertices = 0;
  for (auto _ : state) {
    SceneContent scene;
    load(bytes, scene);
    vertices = 0;
    for (const auto& mesh : scene.meshes) vertices += mesh->vertexCount;
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["bytes"] = double(bytes.size());
  state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_MeshFileLoad)->Unit(benchmark::kMillisecond);

// Time advances by 1/60 per iteration, so the tracks are sampled at a new point every frame. Only
// the per-frame calls sit between the two allocation readings.
void BM_SceneFrame(benchmark::State& state) {
  SceneContent scene;
  load(productionSizedFile(), scene);
  float t = 0;
  long allocated = 0;
  for (auto _ : state) {
    const long before = heapAllocations();
    for (auto& viewer : scene.viewers) benchmark::DoNotOptimize(viewer->computeView(t));
    for (auto& mesh : scene.meshes) benchmark::DoNotOptimize(mesh->getWorldMatrix(t));
    for (auto& light : scene.lights) light->placeForTime(t);
    allocated += heapAllocations() - before;
    t += 1.0f / 60;
  }
  // The total allocation count is divided by the iteration count to give the mean per frame.
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocated) / double(state.iterations()));
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

// Key i sits at time i * 10, so the length (keys - 1) * 10 ends on the last key: 8 keys give 70.
Animation splineTrack(std::uint8_t type, int keys) {
  Animation a;
  a.type = type;
  a.allocKeys(std::uint32_t(keys));
  for (int i = 0; i < keys; ++i) a.insertKey(float(i * 10), {float(i % 3), 1, float(i)}, 0.3f * float(i));
  a.length = float((keys - 1) * 10);
  a.timeScale = 10;
  a.loop = true;
  return a;
}

// The odd step of 0.0137 makes successive evaluations land at different places between keys.
void BM_TrackEvaluate(benchmark::State& state) {
  const Animation a = splineTrack(std::uint8_t(state.range(0)), int(state.range(1)));
  float t = 0;
  long allocated = 0;
  for (auto _ : state) {
    const long before = heapAllocations();
    benchmark::DoNotOptimize(a.getMatrix(t));
    allocated += heapAllocations() - before;
    t += 0.0137f;
  }
  state.counters["allocs_per_eval"] = benchmark::Counter(double(allocated) / double(state.iterations()));
}
BENCHMARK(BM_TrackEvaluate)
    ->ArgNames({"type", "keys"})
    ->Args({kAnimationPosition, 2})
    ->Args({kAnimationPosition, 8})
    ->Args({kAnimationRotation, 8})
    ->Args({kAnimationFov, 8});

// Each result feeds the next product, so the calls cannot be folded together or hoisted out of the
// loop.
void BM_MatrixThen(benchmark::State& state) {
  Matrix m = Matrix::rotation({0, 1, 0}, 0.3f);
  const Matrix r = Matrix::rotation({1, 1, 0}, 0.01f);
  for (auto _ : state) {
    m = m.then(r);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_MatrixThen);

}  // namespace
