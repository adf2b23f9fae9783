// The render pass on a scene the size of the production's: 80 meshes (boxes, cylinders, cones
// and spheres hung on joint dummies, every draw mode, textured, two-textured, sphere- and
// screen-mapped, lit), three lights, fog and a camera on keyframed eye and target tracks, drawn
// at 640 x 480 on a hidden context. Counts the heap allocations a frame makes, which must stay
// at zero once the driver has seen each state combination.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/gl_window.h"
#include "bench/allocation_counter.h"
#include "model/primitives.h"
#include "model/scene_content.h"
#include "render/scene_render.h"

namespace {

// The hidden window and the RenderFrame share this size.
constexpr int kWidth = 640, kHeight = 480;
// 1 root, 4 joints and 75 shapes give the 80 meshes.
constexpr int kJoints = 4, kShapes = 75;

// Builds a 64 x 64 RGBA texture of 8 x 8-pixel squares. A pixel is dark when column/8 + row/8 is
// odd: pixel 8 is column 8, row 0, so it is dark. The shade scales each channel, for example red
// 200 becomes 200 * 96 / 255 = 75 in integer arithmetic. A current GL context is required.
GLuint checkerTexture(unsigned char r, unsigned char g, unsigned char b) {
  std::vector<unsigned char> pixels(64 * 64 * 4);
  for (int i = 0; i < 64 * 64; ++i) {
    const bool dark = ((i % 64) / 8 + (i / 64) / 8) % 2;
    const unsigned char shade = dark ? 96 : 255;
    unsigned char* p = &pixels[std::size_t(i) * 4];
    p[0] = r * shade / 255, p[1] = g * shade / 255, p[2] = b * shade / 255, p[3] = 255;
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return name;
}

// Keys are spaced evenly from 0 to length: three keys over 4 s sit at 0, 2 and 4. Callers pass at
// least two keys, because the spacing divides by keys.size() - 1.
Animation positionTrack(const std::vector<Vector>& keys, float length) {
  Animation a;
  a.type = kAnimationPosition;
  a.length = length;
  a.loop = true;
  a.allocKeys(std::uint32_t(keys.size()));
  for (std::size_t i = 0; i < keys.size(); ++i) a.insertKey(length * float(i) / float(keys.size() - 1), keys[i], 0);
  return a;
}

// The box, cylinder, cone and sphere cycle with the same sizes as the mesh benchmark's source.
void buildShape(Mesh& mesh, int i) {
  switch (i % 4) {
    case 0: buildBox(mesh, 40, 80, 20, 2); break;
    case 1: buildCylinder(mesh, 10, 60, 16, 4); break;
    case 2: buildCone(mesh, 20, 40, 16, 3); break;
    default: buildSphere(mesh, 30, 16);
  }
}

// Materials cycle so that every draw mode, mapping and the two-texture environment appear.
void setMaterial(Mesh& mesh, int i, GLuint stone, GLuint metal) {
  // Six of the ten entries are normal, and add, sub, mask and wire appear once each.
  static const std::uint8_t kModes[] = {kDrawNormal, kDrawNormal, kDrawNormal, kDrawAdd, kDrawNormal, kDrawSub,
                                        kDrawNormal, kDrawMask, kDrawNormal, kDrawWire};
  mesh.drawMode = kModes[i % 10];
  // Lighting is off for every third mesh, starting at 0.
  mesh.lighted = i % 3 != 0;
  mesh.diffuse[0] = 0.5f + 0.5f * float(i % 2), mesh.diffuse[1] = 0.7f, mesh.diffuse[2] = 0.4f + 0.1f * float(i % 5);
  mesh.ambient[0] = mesh.ambient[1] = mesh.ambient[2] = 0.2f;
  mesh.shininess = 0.3f, mesh.shinestrength = i % 4 ? 0 : 1;
  // Every i with i % 6 == 4 also has i % 3 == 1, so the two-texture meshes are a subset of the
  // stone-textured ones.
  if (i % 3 == 1) mesh.texture = GLint(stone);
  if (i % 6 == 4) mesh.texture = GLint(stone), mesh.texture2 = GLint(metal), mesh.textureEnv = kTextureEnvAdd;
  // Screen mapping is assigned after sphere mapping, so it wins where both tests hold, for example
  // at i = 38.
  if (i % 7 == 3) mesh.mapping = kMappingSphere;
  if (i % 11 == 5) mesh.mapping = kMappingScreen;
  // Every mesh with a mode other than normal is drawn at 0.6 opacity.
  mesh.opacity = mesh.drawMode == kDrawNormal ? 1 : 0.6f;
}

// The textures are made first, so a current context must already exist. Joints sit at x = -240,
// -120, 0 and 120, each rising 40 and returning over a looping 2 s track.
void buildScene(SceneContent& scene) {
  const GLuint stone = checkerTexture(200, 190, 170), metal = checkerTexture(60, 80, 120);
  auto root = std::make_unique<Mesh>();
  root->setName("DummySceneRoot");
  root->flags = kObjectDummyFlags;
  scene.meshes.push_back(std::move(root));
  for (int j = 0; j < kJoints; ++j) {
    auto joint = std::make_unique<Mesh>();
    joint->flags = kObjectDummyFlags;
    joint->position = {float(j - 2) * 120, 0, 0};
    joint->parent = scene.meshes[0].get();
    joint->addAnimation(positionTrack({{float(j - 2) * 120, 0, 0}, {float(j - 2) * 120, 40, 0}}, 2));
    scene.meshes.push_back(std::move(joint));
  }
  for (int i = 0; i < kShapes; ++i) {
    auto mesh = std::make_unique<Mesh>();
    buildShape(*mesh, i);
    mesh->computeNormals(true);
    mesh->prepareArrays();
    setMaterial(*mesh, i, stone, metal);
    // The shapes form a grid of 15 columns 45 apart (x from -315 to 315) and 5 rows 70 apart (y
    // from -150 to 130). They are pushed back 0, 40, 80 or 120 by i % 4.
    mesh->translate({float(i % 15 - 7) * 45, float(i / 15) * 70 - 150, -float(i % 4) * 40});
    // Shape i hangs from joint 1 + i % 4, so each joint's bobbing moves its shapes.
    mesh->parent = scene.meshes[1 + std::size_t(i % kJoints)].get();
    scene.meshes.push_back(std::move(mesh));
  }
  for (int l = 0; l < 3; ++l) {
    auto light = std::make_unique<Light>();
    light->active = true;
    light->fostart = l == 0 ? 400 : -1;
    // Light l sets only colour channel l.
    light->color[l] = 0.6f;
    light->position = light->basePosition = {float(l - 1) * 300, 300, 300};
    light->parent = scene.meshes[0].get();
    scene.lights.push_back(std::move(light));
  }
  scene.fog = std::make_unique<Fog>();
  scene.fog->start = 400, scene.fog->end = 1400;
  auto viewer = std::make_unique<Viewer>();
  viewer->fov = 75;
  viewer->zmax = 5000;
  // The eye passes three keys at 0, 2 and 4 s, while the target drifts between two keys over the
  // same 4 s.
  viewer->addAnimation(positionTrack({{-200, 100, 700}, {0, 150, 600}, {200, 100, 700}}, 4));
  viewer->addTargetAnimation(positionTrack({{0, 0, 0}, {0, -20, 0}}, 4));
  scene.viewers.push_back(std::move(viewer));
}

void BM_RenderFrame(benchmark::State& state) {
  // The window must exist before buildScene, because checkerTexture makes GL calls.
  GLWindow::createHidden(kWidth, kHeight);
  GLWindow::setInitialState();
  SceneContent scene;
  buildScene(scene);
  RenderFrame frame;
  frame.width = kWidth, frame.height = kHeight;
  DrawBuffers buffers;
  float t = 0;
  // Clear, draw, then glFinish, so the measured time includes the driver's work as well as the
  // submission.
  auto drawFrame = [&] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderScene(scene, *scene.viewers[0], true, t, frame, buffers);
    glFinish();
    t += 1.0f / 60;
  };
  // Ten untimed frames let every state combination appear before allocations are counted.
  for (int i = 0; i < 10; ++i) drawFrame();  // the driver meets every state combination
  long allocated = 0;
  for (auto _ : state) {
    const long before = heapAllocations();
    drawFrame();
    allocated += heapAllocations() - before;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocated) / double(state.iterations()));
  state.counters["meshes"] = double(scene.meshes.size());
  GLWindow::destroy();
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace
