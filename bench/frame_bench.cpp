// The starter production as the capture program plays it, on a hidden 640 x 480 context:
// the whole start-up (archive, textures, song and instruments) once, then the frames swept
// across the show at 60 frames per second, with the heap allocations each frame makes.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/demo.h"
#include "app/gl_window.h"
#include "bench/allocation_counter.h"
#include "timeline/demo_clock.h"
#include "timeline/part_dispatcher.h"

namespace {

double startUpSeconds = 0;

void startOnce() {
  static const bool started = [] {
    DemoSettings settings;
    settings.capture = true;
    const auto t0 = std::chrono::steady_clock::now();
    startDemo(settings);
    startUpSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return true;
  }();
  (void)started;
}

void BM_StartUp(benchmark::State& state) {
  startOnce();
  for (auto _ : state) benchmark::DoNotOptimize(startUpSeconds);
  state.counters["start_up_ms"] = startUpSeconds * 1000;
}
BENCHMARK(BM_StartUp)->Iterations(1);

void playFrame(double t) {
  DemoClock::updateTo(t);
  runDemoFrame();
  glFinish();
  GLWindow::swap();
}

// One sweep through the show (the timeline only moves forward). The OpenGL driver compiles a
// pipeline variant the first time a new state combination appears, which allocates inside the
// driver; steady frames allocate nothing. Reported: frames that allocated at all, and the mean.
void BM_Frame(benchmark::State& state) {
  startOnce();
  const long frames = long(demoDispatcher().endTime() * 60);
  long frame = 0, allocatingFrames = 0;
  const long before = heapAllocations();
  for (auto _ : state) {
    const long start = heapAllocations();
    playFrame(double(frame++ % frames) / 60);
    allocatingFrames += heapAllocations() != start;
  }
  state.counters["allocs_per_frame"] = double(heapAllocations() - before) / double(frame);
  state.counters["frames_allocating"] = double(allocatingFrames);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->Iterations(1700);

}  // namespace
