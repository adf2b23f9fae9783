// Per-frame cost of the timeline: the dispatcher over a long project with 16 parts active
// at every moment, and one parameter evaluation of each animated kind. A replaced global
// operator new counts heap allocations so the frame path can be shown to allocate nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/allocation_counter.h"
#include "timeline/part_dispatcher.h"
#include "tools/project_compiler.h"

namespace {

long calls = 0;

class BenchScene : public Scene {
 public:
  BenchScene() : Scene("SceneHelper") { addFunction(kNoop); }

 private:
  static void noop(Scene&, const SceneCall& call) {
    ++calls;
    benchmark::DoNotOptimize(call.partTime);
    benchmark::DoNotOptimize(call.args.given(0));
  }
  static inline const ExportedFunction kNoop{"noop", &noop, {}};
};

constexpr int kParts = 999;
constexpr double kStep = 0.125;             // parts start every 1/8 s ...
constexpr double kPartLength = 16 * kStep;  // ... and last 2 s, so 16 overlap at any time

// 999 parts, each with one call of 3 or 4 parameters of mixed kinds.
std::vector<unsigned char> projectBytes() {
  const char* const params[] = {
      "  a 0.5\n  b linear 0->0 0.3->1 0.6->0.5 1->2\n  c sine 2 1 0 45\n",
      "  a spline 0->0 0.1->1 0.3->0 0.4->2 0.6->1 0.7->3 0.9->0 1->1\n  b \"karaoke line\"\n  c 3 "
      "range 0 1\n"
      "  d linear 0->5 0.25->6 0.75->7 1->8\n",
      "  a sine 0.5 2 0 0\n  b spline 0->1 0.2->0 0.4->1 0.5->0 0.6->1 0.8->0 0.9->1 1->0\n  c "
      "\"text\"\n  d 1\n",
  };
  std::string source = "end " + std::to_string((kParts - 1) * kStep + kPartLength) + "\n";
  for (int i = 0; i < kParts; ++i)
    source += "part at " + std::to_string(i * kStep) + " for " + std::to_string(kPartLength) +
              " priority " + std::to_string(i % 5) + "\n SceneHelper.noop\n" + params[i % 3];
  const CompileResult r = compileProjectSource(source, "bench.vxps");
  if (!r.errors.empty()) {
    std::fprintf(stderr, "%s\n", r.errors[0].c_str());
    std::abort();
  }
  return r.bytes;
}

void BM_DispatcherRun(benchmark::State& state) {
  const auto bytes = projectBytes();
  PartDispatcher d;
  d.addScene(std::make_unique<BenchScene>());
  const long beforeLoad = heapAllocations();
  d.loadProjectBytes(bytes.data(), bytes.size(), "bench.vxp");
  // Shows the counter is live: loading allocates every record.
  state.counters["allocs_per_load"] = double(heapAllocations() - beforeLoad);
  calls = 0;
  const float frame = 1.0f / 60.0f;
  float t = 0;
  long frameAllocations = 0;
  for (auto _ : state) {
    if (t >= d.endTime()) {  // start the sweep again with a fresh first-live index
      state.PauseTiming();
      d.loadProjectBytes(bytes.data(), bytes.size(), "bench.vxp");
      t = 0;
      state.ResumeTiming();
    }
    const long before = heapAllocations();
    d.run({t});
    frameAllocations += heapAllocations() - before;
    t += frame;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(frameAllocations) / double(state.iterations()));
  state.counters["calls_per_frame"] =
      benchmark::Counter(double(calls) / double(state.iterations()));
}
BENCHMARK(BM_DispatcherRun);

Parameter makeParameter(int kind) {
  Parameter p;
  p.type = ParameterType(kind);
  p.constant = 0.25f;
  p.frequency = 1.5f;
  p.amplitude = 2;
  p.phase = 30;
  const int keys = kind == int(ParameterType::Spline) ? 8 : 4;
  for (int i = 0; i < keys; ++i) {
    p.keyTimes.push_back(float(i) / float(keys - 1));
    p.keyValues.push_back(float((i * 3) % 4));
  }
  return p;
}

void BM_ParameterEvaluate(benchmark::State& state) {
  Parameter p = makeParameter(int(state.range(0)));
  float r = 0;
  long allocated = 0;
  for (auto _ : state) {
    const long before = heapAllocations();
    benchmark::DoNotOptimize(p.evaluate(r));
    allocated += heapAllocations() - before;
    r += 0.0137f;
    if (r > 1) r = 0;
  }
  state.counters["allocs_per_eval"] =
      benchmark::Counter(double(allocated) / double(state.iterations()));
}
BENCHMARK(BM_ParameterEvaluate)
    ->ArgName("kind")
    ->Arg(int(ParameterType::Constant))
    ->Arg(int(ParameterType::Linear))
    ->Arg(int(ParameterType::Spline))
    ->Arg(int(ParameterType::Sine));

}  // namespace
