// Fuzzes the project loader with arbitrary bytes, then starts and plays what loaded with the real
// built-in scene on an offscreen OpenGL context, as the player sets it up: the parameters
// (linear, spline, sine, text) are evaluated on whatever keys the bytes describe and every
// function the project calls draws with them, textures coming from the production's archive.
#include <cstddef>
#include <cstdint>

#include "app/loading_screen.h"
#include "fuzz/fatal_as_exception.h"
#include "fuzz/helper_dispatcher.h"
#include "fuzz/offscreen_gl.h"
#include "fuzz/scratch_dir.h"
#include "pak/pak.h"
#include "textures/texture_manager.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;

void playThrough(PartDispatcher& d) {
  d.start({});
  const float end = d.endTime();
  for (int i = 0; i <= 32; ++i) d.run({end * float(i) / 32.0f});
  for (const auto& part : d.parts()) part->run(part->start + part->duration * 0.75f, {});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchDir("project_loader_fuzz");
  openOffscreenContext(kWidth, kHeight);
  Pak_open();
  const std::uint32_t fontBase = showLoadingScreen();
  static_cast<SceneHelper&>(helperDispatcher().getSceneByName("SceneHelper")).setFont("Arial", std::int32_t(fontBase));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every input starts from the player's OpenGL state; grabs and bitmaps register textures, so
  // the table is emptied before it can fill up.
  GLWindow::resize(kWidth, kHeight);
  GLWindow::setInitialState();
  if (TextureManager::instance().count() > TextureManager::kMaxTextures / 2) TextureManager::destroyInstance();
  runRejectingFatal([&] {
    helperDispatcher().loadProjectBytes(data, size, "fuzz.vxp");
    playThrough(helperDispatcher());
  });
  return 0;
}
