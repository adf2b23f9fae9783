// tavo-capture: plays the production exactly as the player does, but on a fixed frame clock
// with no window and no sound device, and writes the frames (PNG, MP4) and the soundtrack (WAV).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/demo_clock.h"
#include "app/gl_window.h"
#include "core/report.h"
#include "capture/capture_options.h"
#include "capture/frame_grabber.h"
#include "capture/png_writer.h"
#include "capture/soundtrack.h"
#include "platform/video_encoder.h"
#include "timeline/part_dispatcher.h"

namespace {

struct FramePlan {
  double start = 0, end = 0;
  long frameCount = 0;
  std::set<long> wanted;  // PNG frames to write; empty: every frame
  long lastWanted = -1;
};

FramePlan planFrames(const CaptureOptions& o, const PartDispatcher& d) {
  FramePlan plan;
  plan.start = o.start ? *o.start : d.startOffset();
  // The dispatcher ends the show at the project's end time whatever --end says.
  plan.end = std::min(o.end ? *o.end : d.endTime(), double(d.endTime()));
  const long lastFrame = std::max(long(std::ceil((plan.end - plan.start) * o.fps)), 0L);
  plan.frameCount = lastFrame + 1;
  for (double t : o.at) plan.wanted.insert(std::clamp(std::lround((t - plan.start) * o.fps), 0L, lastFrame));
  if (!plan.wanted.empty()) plan.lastWanted = *plan.wanted.rbegin();
  return plan;
}

std::string framePath(const std::string& dir, long k) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame_%06ld.png", k);
  return dir + name;
}

// The outputs of one run. A fatal error leaves no half-written video or temporary sound behind.
struct Outputs {
  platform::VideoEncoder encoder;
  std::string soundPath;  // the WAV the video's audio track is read from
  bool soundIsTemporary = false;

  void abandon() {
    encoder.abandon();
    if (soundIsTemporary) std::remove(soundPath.c_str());
  }
};

Outputs* activeOutputs = nullptr;

void abandonOutputs() {
  if (activeOutputs) activeOutputs->abandon();
}

void openOutputs(const CaptureOptions& o, const FramePlan& plan, Outputs& out) {
  std::error_code ignored;
  if (!o.framesDir.empty()) std::filesystem::create_directories(o.framesDir, ignored);
  out.soundPath = o.wav;
  if (!o.video.empty() && o.wav.empty()) {
    out.soundPath = o.video + ".wav.tmp";
    out.soundIsTemporary = true;
  }
  activeOutputs = &out;
  setFatalExitHook(abandonOutputs);
  const bool haveSound = !out.soundPath.empty() && writeSoundtrack(out.soundPath, plan.start, plan.frameCount / o.fps);
  if (o.video.empty()) return;
  const std::string failure = out.encoder.open(o.video, o.width, o.height, o.fps, haveSound ? out.soundPath : "");
  if (!failure.empty()) reportError("%s", failure.c_str());
}

void closeOutputs(const CaptureOptions& o, Outputs& out) {
  if (!o.video.empty() && !out.encoder.close()) reportError("ffmpeg failed to write %s", o.video.c_str());
  if (out.soundIsTemporary) std::remove(out.soundPath.c_str());
  activeOutputs = nullptr;
}

// Renders frame k at demo time start + k / fps and writes it where it is wanted; returns the
// number of frames rendered. Stops like the player: the frame that reaches the end is written.
long renderFrames(const CaptureOptions& o, const FramePlan& plan, Outputs& out) {
  const bool progress = isatty(STDERR_FILENO);
  const bool framesOnly = o.video.empty();
  PngWriterThread pngs(o.width, o.height);
  std::vector<unsigned char> rgb;
  long k = 0;
  for (;; ++k) {
    DemoClock::updateTo(double(k) / o.fps);
    const float t = DemoClock::demoTime();
    runDemoFrame();
    const bool writePngFrame = !o.framesDir.empty() && (plan.wanted.empty() || plan.wanted.count(k));
    if (writePngFrame || !o.video.empty()) readBackBuffer(o.width, o.height, rgb);
    if (writePngFrame) pngs.write(framePath(o.framesDir, k), rgb);
    if (!o.video.empty() && !out.encoder.write(rgb.data()))
      reportError("ffmpeg stopped taking frames for %s", o.video.c_str());
    GLWindow::swap();
    if (progress) std::fprintf(stderr, "\rframe %ld  demo time %.2f s ", k, t);
    if (t >= float(plan.end) || GLWindow::quit()) break;
    if (framesOnly && plan.lastWanted >= 0 && k >= plan.lastWanted) break;
  }
  if (progress) std::fputc('\n', stderr);
  const std::string failed = pngs.finish();
  if (!failed.empty()) reportError("Cannot write %s", failed.c_str());
  return k + 1;
}

}  // namespace

int main(int argc, char** argv) {
  CaptureOptions o;
  std::string error;
  if (!parseCaptureOptions(argc, argv, o, error)) {
    std::fprintf(stderr, "tavo-capture: %s\n%s", error.c_str(), captureUsage());
    return 2;
  }
  if (o.help || o.version) {
    std::fputs(o.help ? captureUsage() : "tavo-capture 0.1\n", stdout);
    return 0;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);

  DemoSettings settings;
  settings.capture = true;
  settings.width = o.width;
  settings.height = o.height;
  if (o.start) settings.startOverride = float(*o.start);
  startDemo(settings);
  const FramePlan plan = planFrames(o, demoDispatcher());

  Outputs outputs;
  openOutputs(o, plan, outputs);
  const auto began = std::chrono::steady_clock::now();
  const long frames = renderFrames(o, plan, outputs);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  closeOutputs(o, outputs);
  shutdownDemo();
  std::printf("tavo-capture: %ld frames in %.2f s (%.1f frames per second)\n", frames, seconds, frames / seconds);
  return 0;
}
