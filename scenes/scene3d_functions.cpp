// The exported 3D functions.
#include "scenes/scene3d_functions.h"

#include <cstdio>

#include "core/picture_fit.h"
#include "scenes/managed_textures.h"
#include "scenes/scene3d_studio.h"
#include "scenes/scene_script.h"

namespace {

// Lines the timeline builds: a header of up to 255 characters of text, or a command of up to
// 255 characters and five numbers.
constexpr std::size_t kCommandLineSize = 512;

// Camera 0 is a free camera at the given eye and target, made when the scene has none.
void placeFreeCamera(Scene3D& s, const Arguments& a) {
  // A new viewer is made only when the list is empty; otherwise the scene's own viewer 0 is taken
  // over and moved.
  auto& viewers = s.content.viewers;
  if (viewers.empty()) viewers.push_back(std::make_unique<Viewer>());
  s.currentViewerIndex = 0;
  Viewer& v = *viewers[0];
  v.position = pointArgument(a, "animate", "positionX", "positionY", "positionZ");
  v.target = pointArgument(a, "animate", "targetX", "targetY", "targetZ");
  v.detachAnimations();
}

}  // namespace

void animate(Scene& scene, const SceneCall& call) {
  const Arguments& a = call.args;
  Scene3D& s = calledScene(scene, a);
  // Camera numbers are one-based: whichCamera 3 selects viewers[2], and a negative number keeps
  // the index chosen last.
  const int camera = a.integer("whichCamera");
  if (camera == 0) placeFreeCamera(s, a);
  else if (camera > 0) s.currentViewerIndex = camera - 1;
  // Opacity is written only for an index inside the list. An out-of-range index is left for
  // currentViewer to report once render or advance asks for the camera.
  if (s.currentViewerIndex >= 0 && std::size_t(s.currentViewerIndex) < s.content.viewers.size())
    s.content.viewers[std::size_t(s.currentViewerIndex)]->opacity = a.number("opacity");
  RenderFrame frame;
  frame.width = call.frame.viewportWidth;
  frame.height = call.frame.viewportHeight;
  frame.pixelScale = pictureScale(call.frame.viewportHeight);
  frame.demoTime = call.frame.demoTime;
  frame.frameDelta = call.frame.frameDelta;
  // A frame that is not drawn still advances the scene at the part's time.
  if (call.frame.draw) s.render(call.partTime, frame);
  else s.advance(call.partTime, frame);
}

void executeScript(Scene& scene, const SceneCall& call) {
  const Arguments& a = call.args;
  Scene3D& s = calledScene(scene, a);
  const char* environment = a.text("environment");
  char header[kCommandLineSize];
  // An empty environment becomes the header "viewer NAME" for the current camera. currentViewer's
  // error ends a call on a scene with no usable camera.
  if (!environment[0]) {
    std::snprintf(header, sizeof header, "viewer %s", s.currentViewer().name.c_str());
    environment = header;
  }
  char command[kCommandLineSize];
  // Each number is written with %f's six decimals, so parameter 1 of 2 reads "2.000000" in the
  // command line.
  std::snprintf(command, sizeof command, "%s %f %f %f %f %f", a.text("command"), double(a.number("parameter 1")),
                double(a.number("parameter 2")), double(a.number("parameter 3")), double(a.number("parameter 4")),
                double(a.number("parameter 5")));
  ManagedTextures textures;
  // The three lines are fed as a script would give them. The header selects the objects, the
  // command applies to each of them, and the closing brace ends the block within this one call.
  interpretLine(s, environment, s.name(), textures);
  interpretLine(s, command, s.name(), textures);
  interpretLine(s, "}", s.name(), textures);
}
