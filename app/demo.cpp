// Start-up, frame and shutdown.
#include "app/demo.h"

#include <memory>
#include <string>
#include <thread>

#include "app/gl_window.h"
#include "app/loading_screen.h"
#include "music/music_life_cycle.h"
#include "pak/pak.h"
#include "platform/sound_device.h"
#include "scenes/driver_warm_up.h"
#include "scenes/managed_textures.h"
#include "scenes/scene3d_studio.h"
#include "scenes/scene_helper.h"
#include "scenes/scene_list.h"
#include "textures/texture_list.h"
#include "textures/texture_manager.h"
#include "timeline/demo_clock.h"
#include "timeline/part_dispatcher.h"

namespace {

constexpr const char* kProjectFile = "Moonshale.vxp";

std::unique_ptr<PartDispatcher> dispatcher;
float songStartTime = 0;  // demo time at which the song begins: the project's start offset
std::string songFile;     // the song the project names, loaded once the textures are up

void requestQuit() { GLWindow::setQuit(true); }
void noteSong(const char* fileName) { songFile = fileName; }

// What the scene functions read of this frame: the clock's times and the window's viewport.
FrameContext currentFrame() {
  FrameContext frame;
  frame.demoTime = DemoClock::demoTime();
  frame.frameDelta = DemoClock::frameDelta();
  frame.viewportWidth = int(GLWindow::viewportWidth());
  frame.viewportHeight = int(GLWindow::viewportHeight());
  return frame;
}

// The song's instruments render on a thread of their own while the OpenGL driver warms up on
// this one: each takes a good part of the start-up, and they share nothing (the warm-up reads
// no file, and the sound device does not run before the music timer starts).
void loadSongWhileWarmingUp(Scene3DStudio& studio, SceneHelper& helper) {
  std::thread song([] {
    if (!songFile.empty()) loadSong(songFile.c_str());
  });
  warmUpDriver(studio, helper);
  song.join();
}

}  // namespace

void startDemo(const DemoSettings& settings) {
  setSoundEnabled(true);
  songFile.clear();
  if (settings.capture) platform::installOfflineSound();
  else platform::installSoundOutput();
  Pak_open();
  if (settings.capture) GLWindow::createHidden(settings.width, settings.height);
  // The development build plays in a window.
  else GLWindow::create(settings.width, settings.height, 32, 60, !GDE_DEVELOPMENT);

  ProjectHooks hooks;
  hooks.setStartOffset = DemoClock::setStartOffset;
  hooks.requestQuit = requestQuit;
  hooks.loadSong = noteSong;
  dispatcher = std::make_unique<PartDispatcher>(hooks);

  auto helper = std::make_unique<SceneHelper>();
  SceneHelper* helperScene = helper.get();
  auto studio = std::make_unique<Scene3DStudio>("Scene3DStudio");
  Scene3DStudio* studioScene = studio.get();
  const std::uint32_t fontBase = showLoadingScreen();
  ManagedTextures textures;
  studio->addScenes(kSceneListFile, textures);
  helper->prepare();
  studio->prepare();
  dispatcher->addScene(std::move(helper));
  dispatcher->addScene(std::move(studio));
  helperScene->setFont("Arial", std::int32_t(fontBase));

  dispatcher->loadProject(kProjectFile);
  songStartTime = dispatcher->startOffset();
  uploadTextureList(TextureManager::instance());
  loadSongWhileWarmingUp(*studioScene, *helperScene);
  dispatcher->start(currentFrame());
  startMusicTimer();
  DemoClock::setLatencyMilliseconds(musicLatencyMilliseconds());
  DemoClock::reset();
}

PartDispatcher& demoDispatcher() { return *dispatcher; }

float demoSongStartTime() { return songStartTime; }

void runDemoFrame(bool draw) {
  FrameContext frame = currentFrame();
  frame.draw = draw;
  dispatcher->run(frame);
}

void shutdownDemo() {
  stopMusic();
  Pak_close();
  dispatcher.reset();
  TextureManager::destroyInstance();
  GLWindow::destroy();
}
