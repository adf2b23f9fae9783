// Particle systems and fur: the update of 1000 particles (the pool full, births and deaths in
// steady state), drawing 600 rain drops (as many as the production's rain) and 1000, a fur
// ball's shells in both modes, and the starter scene with its rain, tumbling objects and fur
// through "animate" at 640 x 480 on a hidden context (llvmpipe when headless), on the capture's
// fixed 60 Hz frame clock. Each reports the heap allocations it made per frame once the
// particle pool is full.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "app/gl_window.h"
#include "bench/allocation_counter.h"
#include "model/primitives.h"
#include "pak/pak.h"
#include "render/fur.h"
#include "render/mesh_draw.h"
#include "render/particle_render.h"
#include "scenes/managed_textures.h"
#include "scenes/scene3d_studio.h"
#include "scenes/scene_list.h"
#include "timeline/demo_clock.h"
#include "timeline/part_dispatcher.h"

namespace {

constexpr int kParticles = 1000;
constexpr float kFrame = 1.0f / 60;

void openContext() {
  static const bool opened = [] {
    Pak_open();
    GLWindow::createHidden(640, 480);
    GLWindow::resize(640, 480);
    return true;
  }();
  (void)opened;
}

// A rain drop: a thin additive cylinder.
std::unique_ptr<Mesh> makeDrop() {
  auto drop = std::make_unique<Mesh>();
  buildCylinder(*drop, 4, 90, 4, 1);
  drop->computeNormals(true);
  drop->prepareArrays();
  drop->drawMode = kDrawAdd;
  return drop;
}

// Rain that keeps `count` drops alive (up to 1000): 250 born a second, each living 4 seconds.
void makeRain(ParticleSystem& rain, Mesh& drop, int count = kParticles) {
  rain.addShape(drop);
  rain.maximum = count;
  rain.generate = 250;
  rain.lifetime = 4;
  rain.lifetimevar = 0.2f;
  rain.fadeintime = 0.5f;
  rain.minrot = rain.maxrot = 0;
  rain.velocity = {40, -450, 0};
  rain.gravity = {0, -50, 0};
  rain.offset = {0, 1900, -800};
  for (float& v : rain.positionvar) v = 2000;
}

void fill(ParticleSystem& rain, CrtRandom& random, float& now) {
  while (rain.liveCount < rain.maximum) rain.update(now += kFrame, kFrame, random);
}

void BM_ParticleUpdate(benchmark::State& state) {
  auto drop = makeDrop();
  ParticleSystem rain;
  makeRain(rain, *drop);
  CrtRandom random;
  float now = 0;
  fill(rain, random, now);
  const long before = heapAllocations();
  for (auto _ : state) {
    rain.update(now += kFrame, kFrame, random);
    benchmark::DoNotOptimize(rain.particles.data());
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
  state.counters["ns_per_particle"] =
      benchmark::Counter(double(state.iterations()) * kParticles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = double(heapAllocations() - before) / double(state.iterations());
}
BENCHMARK(BM_ParticleUpdate);

// Drawing the drops (as many as the argument says) through a camera that sees them all.
void BM_ParticleDraw(benchmark::State& state) {
  openContext();
  auto drop = makeDrop();
  ParticleSystem rain;
  makeRain(rain, *drop, int(state.range(0)));
  DrawBuffers buffers;
  const MeshDrawContext context{buffers, false, std::nullopt};
  CrtRandom random;
  float now = 0;
  fill(rain, random, now);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1, 1, -0.75, 0.75, 1, 10000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, -1000, -4000);
  auto draw = [&] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawParticles(rain, now, 1, context);
    glFinish();
  };
  draw();  // the batch's arrays grow to the run once
  const long before = heapAllocations();
  for (auto _ : state) draw();
  state.SetItemsProcessed(state.iterations() * rain.liveCount);
  state.counters["allocs_per_frame"] = double(heapAllocations() - before) / double(state.iterations());
}
BENCHMARK(BM_ParticleDraw)->Arg(600)->Arg(1000)->Unit(benchmark::kMillisecond);

// A fur ball of 24 segments filling a third of the screen: 24 shells, scale mode (0) or
// displacement mode (1).
void BM_FurShells(benchmark::State& state) {
  openContext();
  Mesh ball;
  buildSphere(ball, 100, 24);
  ball.computeNormals(true);
  ball.prepareArrays();
  ball.position = {0, 0, 0};
  ball.type = kObjectFurMesh;
  ball.minLayers = ball.maxLayers = 24;
  ball.furScale = state.range(0) == 0;
  ball.furLayerScale = ball.furScale ? 0.01f : 0.5f;
  ball.wind = {5, 0, 0};
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1, 1, -0.75, 0.75, 1, 1000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, -200);
  DrawBuffers buffers;
  const MeshDrawContext context{buffers, false, Vector{0, 0, 200}};
  auto draw = [&] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawMesh(ball, 1, context);
    glFinish();
  };
  draw();  // the displaced shells' array grows once
  const long before = heapAllocations();
  for (auto _ : state) draw();
  state.counters["shells"] = furShellCount(ball, (*context.eye - ball.position).length());
  state.counters["allocs_per_frame"] = double(heapAllocations() - before) / double(state.iterations()) ;
}
BENCHMARK(BM_FurShells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The starter scene, each frame through "animate" with the next camera, the clock advanced by
// one 60 Hz frame. Five seconds run first, so that the rain is at its maximum.
void BM_StarterSceneWithEffects(benchmark::State& state) {
  openContext();
  static Scene3DStudio* host = [] {
    auto* h = new Scene3DStudio("Scene3DStudio");
    ManagedTextures textures;
    h->addScenes(kSceneListFile, textures);
    return h;
  }();
  Scene3D& scene = host->findScene("kuppel");
  const int cameras = int(scene.content.viewers.size());
  long n = 0;
  auto frame = [&] {
    DemoClock::updateTo(double(n) / 60);
    const std::array<float, 8> view = {float(1 + n % cameras), 1, 0, 0, 0, 0, 0, 0};
    const void* args[9] = {"kuppel"};
    for (std::size_t i = 0; i < view.size(); ++i) args[i + 1] = &view[i];
    FrameContext context;
    context.demoTime = DemoClock::demoTime();
    context.frameDelta = DemoClock::frameDelta();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    getFunctionByName(host, "animate")->call(*host, context, context.demoTime, args);
    glFinish();
    ++n;
  };
  DemoClock::reset();
  while (n < 300) frame();
  int live = 0;
  for (auto& system : scene.content.particleSystems) live += system->liveCount;
  const long before = heapAllocations();
  long allocatingFrames = 0;
  for (auto _ : state) {
    const long start = heapAllocations();
    frame();
    allocatingFrames += heapAllocations() != start;
  }
  state.counters["particles"] = live;
  state.counters["allocs_per_frame"] = double(heapAllocations() - before) / double(state.iterations());
  state.counters["frames_allocating"] = double(allocatingFrames);
}
BENCHMARK(BM_StarterSceneWithEffects)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
