// tavo-capture: plays the production exactly as the player does, but on a fixed frame clock
// with no window and no sound device, and writes the frames (PNG, MP4) and the soundtrack (WAV).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/demo_clock.h"
#include "app/gl_window.h"
#include "app/report.h"
#include "capture/capture_options.h"
#include "capture/frame_grabber.h"
#include "capture/png_writer.h"
#include "capture/soundtrack.h"
#include "platform/video_encoder.h"
#include "timeline/part_dispatcher.h"

namespace {

platform::VideoEncoder* activeEncoder = nullptr;

// A fatal error leaves no half-written video behind.
void abandonOutputs() {
  if (activeEncoder) activeEncoder->abandon();
}

struct FramePlan {
  double start = 0, end = 0;
  long frameCount = 0;
  std::set<long> wanted;  // empty: every frame
  long lastWanted = -1;
};

FramePlan planFrames(const CaptureOptions& o, const PartDispatcher& d) {
  FramePlan plan;
  plan.start = o.start ? *o.start : d.startOffset();
  // The dispatcher ends the show at the project's end time whatever --end says.
  plan.end = std::min(o.end ? *o.end : d.endTime(), double(d.endTime()));
  const long lastFrame = long(std::ceil((plan.end - plan.start) * o.fps));
  plan.frameCount = std::max(lastFrame, 0L) + 1;
  for (double t : o.at) {
    long k = std::lround((t - plan.start) * o.fps);
    k = std::max(0L, std::min(k, std::max(lastFrame, 0L)));
    plan.wanted.insert(k);
  }
  if (!plan.wanted.empty()) plan.lastWanted = *plan.wanted.rbegin();
  return plan;
}

std::string framePath(const std::string& dir, long k) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame_%06ld.png", k);
  return dir + name;
}

}  // namespace

int main(int argc, char** argv) {
  CaptureOptions o;
  std::string error;
  if (!parseCaptureOptions(argc, argv, o, error)) {
    std::fprintf(stderr, "tavo-capture: %s\n%s", error.c_str(), captureUsage());
    return 2;
  }
  if (o.help) {
    std::fputs(captureUsage(), stdout);
    return 0;
  }
  if (o.version) {
    std::puts("tavo-capture 0.1");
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

  std::string audioPath = o.wav;
  if (!o.video.empty() && audioPath.empty()) audioPath = o.video + ".wav.tmp";
  const bool haveSound = !audioPath.empty() && writeSoundtrack(audioPath, plan.start, plan.frameCount / o.fps);

  platform::VideoEncoder encoder;
  if (!o.video.empty()) {
    const std::string failure = encoder.open(o.video, o.width, o.height, o.fps, haveSound ? audioPath : "");
    if (!failure.empty()) reportError("%s", failure.c_str());
    activeEncoder = &encoder;
    setFatalExitHook(abandonOutputs);
  }

  const bool progress = isatty(STDERR_FILENO);
  const auto began = std::chrono::steady_clock::now();
  std::vector<unsigned char> rgb;
  long k = 0;
  for (;; ++k) {
    DemoClock::updateTo(double(k) / o.fps);
    const float t = DemoClock::demoTime();
    runDemoFrame();
    const bool wanted = plan.wanted.empty() || plan.wanted.count(k);
    if (wanted && (!o.framesDir.empty() || !o.video.empty())) readBackBuffer(o.width, o.height, rgb);
    if (wanted && !o.framesDir.empty() && !writePng(framePath(o.framesDir, k), rgb.data(), o.width, o.height))
      reportError("Cannot write %s", framePath(o.framesDir, k).c_str());
    if (!o.video.empty() && !encoder.write(rgb.data())) reportError("ffmpeg stopped taking frames for %s", o.video.c_str());
    GLWindow::swap();
    if (progress) std::fprintf(stderr, "\rframe %ld  demo time %.2f s ", k, t);
    if (t >= float(plan.end) || GLWindow::quit() || (plan.lastWanted >= 0 && k >= plan.lastWanted)) break;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (progress) std::fputc('\n', stderr);

  if (!o.video.empty() && !encoder.close()) reportError("ffmpeg failed to write %s", o.video.c_str());
  activeEncoder = nullptr;
  if (o.wav.empty() && haveSound) std::remove(audioPath.c_str());
  shutdownDemo();
  std::printf("tavo-capture: %ld frames in %.2f s (%.1f frames per second)\n", k + 1, seconds, (k + 1) / seconds);
  return 0;
}
