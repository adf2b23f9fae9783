// The exported 3D functions.
#include "scenes/scene3d_functions.h"

#include <cstdio>

#include "core/float_convert.h"
#include "render/gl_window.h"
#include "scenes/managed_textures.h"
#include "scenes/scene3d_studio.h"
#include "scenes/scene_script.h"
#include "timeline/demo_clock.h"

namespace {

// Lines the timeline builds: a header of up to 255 characters of text, or a command of up to
// 255 characters and five numbers.
constexpr std::size_t kCommandLineSize = 512;

Scene3DStudio& hostedScene(Scene& scene, const void* const* args) {
  return static_cast<Scene3DStudio&>(scene).findScene(argText(args, 0));
}

// Camera 0 is a free camera at the given eye and target, made when the scene has none.
void placeFreeCamera(Scene3DStudio& s, const void* const* args) {
  auto& viewers = s.content.viewers;
  if (viewers.empty()) viewers.push_back(std::make_unique<Viewer>());
  s.currentViewerIndex = 0;
  Viewer& v = *viewers[0];
  v.position = Vector{argFloat(args, 3), argFloat(args, 4), argFloat(args, 5)};
  v.target = Vector{argFloat(args, 6), argFloat(args, 7), argFloat(args, 8)};
  v.detachAnimations();
}

}  // namespace

void animate(Scene& scene, float partTime, const void* const* args) {
  Scene3DStudio& s = hostedScene(scene, args);
  const int camera = truncToInt(argFloat(args, 1));
  if (camera == 0) placeFreeCamera(s, args);
  else if (camera > 0) s.currentViewerIndex = camera - 1;
  if (s.currentViewerIndex >= 0 && std::size_t(s.currentViewerIndex) < s.content.viewers.size())
    s.content.viewers[std::size_t(s.currentViewerIndex)]->opacity = argFloat(args, 2);
  RenderFrame frame;
  frame.width = int(GLWindow::viewportWidth());
  frame.height = int(GLWindow::viewportHeight());
  frame.demoTime = DemoClock::demoTime();
  frame.frameDelta = DemoClock::frameDelta();
  s.render(partTime, frame);
}

void executeScript(Scene& scene, float, const void* const* args) {
  Scene3DStudio& s = hostedScene(scene, args);
  const char* environment = argText(args, 1);
  char header[kCommandLineSize];
  if (!environment[0]) {
    std::snprintf(header, sizeof header, "viewer %s", s.currentViewer().name.c_str());
    environment = header;
  }
  char command[kCommandLineSize];
  std::snprintf(command, sizeof command, "%s %f %f %f %f %f", argText(args, 2), double(argFloat(args, 3)),
                double(argFloat(args, 4)), double(argFloat(args, 5)), double(argFloat(args, 6)),
                double(argFloat(args, 7)));
  ManagedTextures textures;
  interpretLine(s, environment, s.name(), textures);
  interpretLine(s, command, s.name(), textures);
  interpretLine(s, "}", s.name(), textures);
}
