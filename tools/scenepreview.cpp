// scenepreview: renders a 3D scene through one of its cameras at chosen times, without a
// timeline, to look at a model or try a dance while making it: PNG files, one strip of frames
// side by side, or a short video. At each time the figure can be posed from pose files (through
// a sequence or between two keys, with a blend that may run over the times) and its limbs
// stretched between their joints, as the timeline's figure functions do. Options: see
// tools/scenepreview_options.cpp or --help.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "app/gl_window.h"
#include "core/report.h"
#include "model/figure_motion.h"
#include "output/frame_grabber.h"
#include "output/output_file.h"
#include "output/png_writer.h"
#include "pak/pak.h"
#include "platform/video_encoder.h"
#include "scenes/managed_textures.h"
#include "scenes/scene3d_studio.h"
#include "scenes/scene_list.h"
#include "tools/scenepreview_options.h"

namespace {

std::string outputName(const std::string& pattern, float t) {
  char time[32];
  std::snprintf(time, sizeof time, "%g", double(t));
  std::string name = pattern;
  for (std::size_t at = name.find("{t}"); at != std::string::npos; at = name.find("{t}", at + 1))
    name.replace(at, 3, time);
  return name;
}

Scene3D& loadScene(Scene3DStudio& studio, const PreviewOptions& o, TextureLookup& textures) {
  if (!o.scene.empty()) {
    studio.addScenes(kSceneListFile, textures);
    return studio.findScene(o.scene.c_str());
  }
  studio.addScene("preview", o.script.c_str(), textures);
  return studio.findScene("preview");
}

// Poses the figure as the timeline would in one frame: every pose file, then every limb.
void poseFigure(Scene3D& scene, const PreviewOptions& o, float blend) {
  for (const std::string& pose : o.poses) {
    if (o.sequence.empty())
      poseBetweenKeys(scene.animationCache, scene.content, scene.name(), pose.c_str(), o.firstKey, o.secondKey, blend);
    else
      poseAlongSequence(scene.animationCache, scene.content, scene.name(), o.sequence.c_str(), pose.c_str(), blend);
  }
  for (const PreviewLimb& limb : o.limbs)
    orientateLimb(scene.findObject(limb.name.c_str()), scene.findObject(limb.joint1.c_str()),
                  scene.findObject(limb.joint2.c_str()));
}

// Where the frames go. Strips and videos appear under their names only when complete.
class FrameSink {
 public:
  explicit FrameSink(const PreviewOptions& o) : o_(o) {}

  void open() {
    if (!o_.strip.empty()) {
      pending_ = PendingOutput(o_.strip);
      strip_.assign(std::size_t(o_.width) * o_.times.size() * o_.height * 3, 0);
    }
    if (o_.video.empty()) return;
    pending_ = PendingOutput(o_.video);
    const std::string failure = encoder_.open(pending_.writePath(), o_.width, o_.height, o_.fps, "");
    if (!failure.empty()) reportError("%s", failure.c_str());
  }

  // Frame `index` at time `t`; false when a PNG of its own could not be written.
  bool add(std::size_t index, float t, const std::vector<unsigned char>& rgb) {
    if (!o_.video.empty() && !encoder_.write(rgb.data())) reportError("ffmpeg stopped taking frames for %s", o_.video.c_str());
    if (!o_.strip.empty()) copyIntoStrip(index, rgb);
    if (o_.output.empty()) return true;
    const std::string name = outputName(o_.output, t);
    const std::string reason = writePng(name, rgb.data(), o_.width, o_.height);
    if (!reason.empty()) return std::cerr << "scenepreview: " << name << ": " << reason << "\n", false;
    std::cout << "wrote " << name << "\n";
    return true;
  }

  // Finishes the strip or the video; false when it could not be written.
  bool close() {
    if (!o_.video.empty() && !encoder_.close()) return report(o_.video, "ffmpeg failed");
    if (!o_.strip.empty()) {
      const int width = o_.width * int(o_.times.size());
      const std::string reason = writePng(pending_.writePath(), strip_.data(), width, o_.height);
      if (!reason.empty()) return pending_.discard(), report(o_.strip, reason);
    }
    if (o_.strip.empty() && o_.video.empty()) return true;
    const std::string reason = pending_.publish();
    if (!reason.empty()) return report(pending_.path(), reason);
    std::cout << "wrote " << pending_.path() << " (" << o_.times.size() << " frames)\n";
    return true;
  }

  // After a fatal error: nothing half-written stays.
  void abandon() {
    encoder_.close();
    pending_.discard();
  }

 private:
  static bool report(const std::string& path, const std::string& reason) {
    std::cerr << "scenepreview: " << path << ": " << reason << "\n";
    return false;
  }

  void copyIntoStrip(std::size_t index, const std::vector<unsigned char>& rgb) {
    const std::size_t row = std::size_t(o_.width) * 3, stripRow = row * o_.times.size();
    for (int y = 0; y < o_.height; ++y)
      std::copy_n(rgb.begin() + std::ptrdiff_t(row * y), row, strip_.begin() + std::ptrdiff_t(stripRow * y + row * index));
  }

  const PreviewOptions& o_;
  platform::VideoEncoder encoder_;
  PendingOutput pending_;
  std::vector<unsigned char> strip_;
};

FrameSink* activeSink = nullptr;

void abandonOutputs() {
  if (activeSink) activeSink->abandon();
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help") {
      std::cout << kPreviewUsage << kPreviewHelp;
      return 0;
    }
  PreviewOptions o;
  const std::string problem = parsePreviewOptions(argc, argv, o);
  if (!problem.empty()) {
    std::cerr << "scenepreview: " << problem << "\n" << kPreviewUsage;
    return 2;
  }
  Pak_open();
  GLWindow::createHidden(o.width, o.height);
  GLWindow::resize(o.width, o.height);
  Scene3DStudio studio("Scene3DStudio");
  ManagedTextures textures;
  Scene3D& scene = loadScene(studio, o, textures);
  FrameSink sink(o);
  activeSink = &sink;
  setFatalExitHook(abandonOutputs);
  sink.open();
  RenderFrame frame;
  frame.width = o.width;
  frame.height = o.height;
  std::vector<unsigned char> rgb;
  int failures = 0;
  for (std::size_t i = 0; i < o.times.size(); ++i) {
    const float t = o.times[i];
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!o.poses.empty() || !o.limbs.empty()) poseFigure(scene, o, o.blendAt(i));
    scene.currentViewerIndex = o.camera - 1;
    // Particles advance by the time since the previous frame, so they fall over a range.
    frame.frameDelta = i > 0 ? std::max(t - o.times[i - 1], 0.0f) : 0.0f;
    frame.demoTime = t;
    scene.render(t, frame);
    readBackBuffer(o.width, o.height, rgb);
    failures += !sink.add(i, t, rgb);
  }
  failures += !sink.close();
  activeSink = nullptr;
  Pak_close();
  TextureManager::destroyInstance();
  GLWindow::destroy();
  return failures ? 1 : 0;
}
