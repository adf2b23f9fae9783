// The exported 3D functions on a hidden context: camera selection by "animate", single script
// commands by "executeScript", and "animate" in a frame that is not drawn.
#include <GL/gl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "app/gl_window.h"
#include "core/crt_random.h"
#include "tests/scenes/scene3d_fixture.h"
#include "timeline/part_dispatcher.h"

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// A mesh source with no viewer, so a camera number other than 0 cannot be served.
constexpr const char* kBoxOnly = "mesh DummySceneRoot dummy\nmesh Box box 400 400 400\n  turn 0 0 0\n";

class SceneFunctionsTest : public ::testing::Test {
 protected:
  // One hidden 64 x 48 window for every test of the suite; centre reads its middle pixel.
  static void SetUpTestSuite() {
    GLWindow::createHidden(64, 48);
    GLWindow::resize(64, 48);
  }

  // The scene file only loads data\test, compiled from meshSource, and is added under the name
  // "kuppel".
  void host(const std::string& meshSource = kTestMeshSource) {
    openSceneArchive({{"data\\kuppel.vxs", "load3ds data\\test\n"}}, meshSource);
    studio.addScene("kuppel", "data\\kuppel.vxs", textures);
  }
  Scene3D& kuppel() { return studio.findScene("kuppel"); }

  // Calls the function through its table row on a 64 x 48 frame.
  void call(const char* function, const void* const* args, float time = 0) {
    FrameContext frame;
    frame.viewportWidth = 64;
    frame.viewportHeight = 48;
    getFunctionByName(&studio, function)->call(studio, frame, time, args);
  }
  // animate with scene "kuppel" and the eight numbers.
  void animateWith(const std::array<float, 8>& n, float time = 0) {
    // Entry 0 holds the scene name and entries 1 to 8 point at the numbers.
    const void* args[9] = {"kuppel"};
    for (std::size_t i = 0; i < n.size(); ++i) args[i + 1] = &n[i];
    call("animate", args, time);
  }
  // animate of `scene` through its second camera, its root moving, on `frames` frames of
  // 0.05 s from the shared random source's first value on.
  void playFrames(const char* scene, int frames, bool draw) {
    // Both runs of the last test reseed to 1, so they start from the same random values and can be
    // compared draw for draw.
    sharedRandom().seed(1);
    // Camera 2, which is viewer index 1, with opacity 1 and the other six numbers 0.
    const std::array<float, 8> n{2, 1};
    const void* args[9] = {scene};
    for (std::size_t i = 0; i < n.size(); ++i) args[i + 1] = &n[i];
    FrameContext frame;
    frame.viewportWidth = 64;
    frame.viewportHeight = 48;
    frame.draw = draw;
    for (int f = 0; f < frames; ++f) {
      frame.demoTime = 0.05f * float(f);
      // The first frame advances by 0.01 s, every later one by the 0.05 s step of demoTime.
      frame.frameDelta = f == 0 ? 0.01f : 0.05f;
      // The root is moved 10 units higher each frame before animate runs, so the world matrices
      // change from frame to frame.
      const float x = 0, y = 10.0f * float(f), z = 5;
      const void* moveArgs[5] = {scene, "DummySceneRoot", &x, &y, &z};
      getFunctionByName(&studio, "move")->call(studio, frame, frame.demoTime, moveArgs);
      getFunctionByName(&studio, "animate")->call(studio, frame, frame.demoTime, args);
    }
  }
  void execute(const char* environment, const char* command, const std::array<float, 5>& p) {
    // The scene, environment and command texts come first; the five numbers go in entries 3 to 7.
    const void* args[8] = {"kuppel", environment, command};
    for (std::size_t i = 0; i < p.size(); ++i) args[i + 3] = &p[i];
    call("executeScript", args);
  }
  static std::array<int, 3> centre() {
    unsigned char p[4] = {};
    // One RGBA pixel at (32, 24), the middle of the frame; only red, green and blue are kept.
    glReadPixels(32, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
  }

  Scene3DStudio studio{"Scene3DStudio"};
  RecordingTextures textures;
};

TEST_F(SceneFunctionsTest, CameraZeroMakesAFreeCameraWhenTheSceneHasNone) {
  host(kBoxOnly);
  // With no viewers, any camera but 0 ends the program with code 255.
  EXPECT_EXIT(animateWith({1, 1, 0, 0, 0, 0, 0, 0}), ExitedWithCode(255),
              HasSubstr("Scene kuppel: no viewers defined!"));
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Camera 0 with opacity 1, position (0, 50, -400) and target (0, 50, 0) builds the one free
  // camera checked below.
  animateWith({0, 1, 0, 50, -400, 0, 50, 0});
  ASSERT_EQ(kuppel().content.viewers.size(), 1u);
  const Viewer& v = *kuppel().content.viewers[0];
  EXPECT_FLOAT_EQ(v.position.z, -400);
  EXPECT_FLOAT_EQ(v.target.y, 50);
  EXPECT_EQ(centre(), (std::array<int, 3>{255, 255, 255}));  // the unlit white box fills the middle
}

TEST_F(SceneFunctionsTest, CameraNumbersSelectTheScenesViewers) {
  host();
  Scene3D& s = kuppel();
  // 2.9 is cut to camera 2, which is viewer index 1, and the opacity 0.5 goes to that viewer.
  animateWith({2.9f, 0.5f});
  EXPECT_EQ(s.currentViewerIndex, 1);
  EXPECT_FLOAT_EQ(s.content.viewers[1]->opacity, 0.5f);
  animateWith({-1, 0.25f});  // keeps the camera chosen last
  EXPECT_EQ(s.currentViewerIndex, 1);
  EXPECT_FLOAT_EQ(s.content.viewers[1]->opacity, 0.25f);
  animateWith({0, 1, 10, 20, 30, 0, 0, 0});  // camera 0 takes over the first camera, tracks and all
  EXPECT_EQ(s.currentViewerIndex, 0);
  // Its position track is dropped, so position.y is the given 20 and not a value from the track.
  EXPECT_FALSE(s.content.viewers[0]->animations[kViewerSlotPosition]);
  EXPECT_FLOAT_EQ(s.content.viewers[0]->position.y, 20);
  // One beyond the last camera and any further beyond end with the same message.
  EXPECT_EXIT(animateWith({3, 1}), ExitedWithCode(255), HasSubstr("Scene kuppel: viewer[2] not defined!"));
  // The message counts from zero: camera 9 is reported as viewer[8].
  EXPECT_EXIT(animateWith({9, 1}), ExitedWithCode(255), HasSubstr("Scene kuppel: viewer[8] not defined!"));
  // 3e9, beyond the range of int, ends with the same not-defined message.
  EXPECT_EXIT(animateWith({3e9f, 1}), ExitedWithCode(255), HasSubstr("not defined!"));
  // Only the scene name is set; the lookup of "street" fails with its own message.
  const void* args[9] = {"street"};
  EXPECT_EXIT(call("animate", args), ExitedWithCode(255), HasSubstr("Scene3DStudio: Scene street not found"));
}

TEST_F(SceneFunctionsTest, ExecuteScriptSetsTheEnvironmentsObjects) {
  host();
  Scene3D& s = kuppel();
  // camera02 has two eye keys and so a position track; the empty environment must reach this
  // viewer, index 1, and not the first.
  s.currentViewerIndex = 1;
  ASSERT_TRUE(s.content.viewers[1]->animations[kViewerSlotPosition]);
  execute("", "fov", {40, 0, 0, 0, 0});  // no environment: the camera in use
  EXPECT_FLOAT_EQ(s.content.viewers[1]->fov, 40);
  EXPECT_FALSE(s.content.viewers[1]->animations[kViewerSlotFov]);
  execute("viewer camera01", "fov", {30, 0, 0, 0, 0});
  EXPECT_FLOAT_EQ(s.content.viewers[0]->fov, 30);
  execute("mesh Kopf", "diffuse", {0.1f, 0.2f, 0.3f, 0.4f, 0});
  // The lookup by "kopf" finds the mesh the environment named "Kopf".
  EXPECT_THAT(static_cast<Mesh&>(s.findObject("kopf")).diffuse, ::testing::ElementsAre(0.1f, 0.2f, 0.3f, 0.4f));
  // The wildcard reaches lampe2 as well as lampe1.
  execute("mesh lampe*", "opacity", {0.25f, 0, 0, 0, 0});
  EXPECT_FLOAT_EQ(static_cast<Mesh&>(s.findObject("lampe2")).opacity, 0.25f);
  execute("light flash", "lum", {0.5f, 0, 0, 0, 0});
  EXPECT_FLOAT_EQ(s.content.lights[0]->lum, 0.5f);
  // After these commands the script's parse state is back at kParseWorld.
  EXPECT_EQ(s.script.parseState, kParseWorld);
  // An unknown mesh command exits with 255; the message prints the five numbers with six decimals
  // and names the scene.
  EXPECT_EXIT(execute("mesh Kopf", "glow", {1, 0, 0, 0, 0}), ExitedWithCode(255),
              HasSubstr("Unknown mesh command glow 1.000000 0.000000 0.000000 0.000000 0.000000 in kuppel::loadScript(kuppel)"));
}

void expectSame(const Vector& a, const Vector& b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

// A frame that is not drawn leaves the scene as a drawn one does: the particles (a mesh and a
// light among the shapes), the random draws, the lights' placings, the camera, the world matrices.
TEST_F(SceneFunctionsTest, AnUndrawnAnimateChangesTheSceneAsADrawnOne) {
  // A particle system whose shapes are the mesh kopf and the light flash, at most 20 particles
  // alive, 30 generated.
  const char* script =
      "load3ds data\\test\n"
      "createparticles 1\n"
      "particle sparks\n"
      "lifetime 0.5\n"
      "lifetimevar 0.2\n"
      "maximum 20\n"
      "generate 30\n"
      "positionvar 50 50 50\n"
      "addshape kopf\n"
      "addshape flash\n"
      "}\n";
  openSceneArchive({{"data\\fx.vxs", script}});
  studio.addScene("drawn", "data\\fx.vxs", textures);
  // Two scenes from the same file, played separately, one drawn and one not.
  studio.addScene("undrawn", "data\\fx.vxs", textures);
  playFrames("drawn", 30, true);
  // The value after the drawn run is kept; the undrawn run reseeds to 1, so an equal next value
  // shows both runs took the same number of draws.
  const int drawnRandom = sharedRandom().next();
  playFrames("undrawn", 30, false);
  EXPECT_EQ(sharedRandom().next(), drawnRandom);

  const SceneContent& a = studio.findScene("drawn").content;
  const SceneContent& b = studio.findScene("undrawn").content;
  const ParticleSystem& pa = *a.particleSystems[0];
  const ParticleSystem& pb = *b.particleSystems[0];
  // More than five live particles, so the comparison below covers real particles.
  EXPECT_GT(pa.liveCount, 5);
  EXPECT_EQ(pa.liveCount, pb.liveCount);
  EXPECT_EQ(pa.emitCarry, pb.emitCarry);
  ASSERT_EQ(pa.particles.size(), pb.particles.size());
  for (std::size_t i = 0; i < pa.particles.size(); ++i) {
    const Particle &p = pa.particles[i], &q = pb.particles[i];
    EXPECT_EQ(p.alive, q.alive) << i;
    EXPECT_EQ(p.deathTime, q.deathTime) << i;
    EXPECT_EQ(p.alpha, q.alpha) << i;
    EXPECT_EQ(p.angle, q.angle) << i;
    expectSame(p.position, q.position);
    EXPECT_EQ(p.shape->name, q.shape->name) << i;
  }
  for (std::size_t i = 0; i < a.lights.size(); ++i) {
    expectSame(a.lights[i]->position, b.lights[i]->position);
    expectSame(a.lights[i]->spotDirection, b.lights[i]->spotDirection);
  }
  expectSame(a.viewers[1]->position, b.viewers[1]->position);
  expectSame(a.viewers[1]->downAxis, b.viewers[1]->downAxis);
  // Each of the 16 elements of every mesh's world matrix must match exactly.
  for (std::size_t i = 0; i < a.meshes.size(); ++i)
    for (int j = 0; j < 16; ++j) EXPECT_EQ(a.meshes[i]->worldMatrix.m[j], b.meshes[i]->worldMatrix.m[j]) << i;
}

}  // namespace
