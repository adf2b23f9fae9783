// tavo-capture: plays the production exactly as the player does, but on a fixed frame clock
// with no window and no sound device, and writes the frames (PNG, MP4) and the soundtrack (WAV).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/gl_window.h"
#include "app/show_seek.h"
#include "capture/capture_options.h"
#include "capture/soundtrack.h"
#include "capture/stop_signal.h"
#include "core/report.h"
#include "output/frame_grabber.h"
#include "output/letterbox.h"
#include "output/output_file.h"
#include "output/png_writer.h"
#include "platform/video_encoder.h"
#include "timeline/demo_clock.h"
#include "timeline/frame_clock.h"
#include "timeline/part_dispatcher.h"

namespace {

struct FramePlan {
  double start = 0, end = 0;
  long frameCount = 0;
  std::set<long> wanted;  // PNG frames to write; empty: every frame
  long lastWanted = -1;
};

// Both ends are demo times (at most a day from 0), so the frame numbers fit easily.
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

// The outputs of one run. Video, sound and frames are written under temporary names and take
// their own names only when the whole run has succeeded; a fatal error or a stop signal removes
// them, and the folders the run made for the frames when they are left empty. Nothing else is
// removed: a device named as an output is written in place and stays.
struct Outputs {
  platform::VideoEncoder encoder;
  PendingOutput video, wav;
  std::unique_ptr<PngWriterThread> frames;
  std::vector<std::filesystem::path> madeFolders;  // the deepest first
  std::string soundPath;  // the WAV the video's audio track is read from
  bool soundIsTemporary = false;

  void abandon() {
    encoder.close();
    video.discard();
    wav.discard();
    if (soundIsTemporary) std::remove(soundPath.c_str());
    if (frames) frames->discard();
    std::error_code error;
    for (const auto& folder : madeFolders)
      if (std::filesystem::is_empty(folder, error)) std::filesystem::remove(folder, error);
  }
};

Outputs* activeOutputs = nullptr;

void abandonOutputs() {
  if (activeOutputs) activeOutputs->abandon();
}

void stopIfSignalled() {
  if (!stopSignal()) return;
  abandonOutputs();
  std::fprintf(stderr, "\ntavo-capture: stopped by a signal; unfinished outputs removed\n");
  endByStopSignal();
}

// Makes the frames folder and notes which folders of its path did not exist before.
void makeFramesFolder(const std::string& dir, Outputs& out) {
  std::error_code error;
  for (std::filesystem::path p = std::filesystem::absolute(dir, error).lexically_normal();
       !p.empty() && !std::filesystem::exists(p, error) && p != p.parent_path(); p = p.parent_path())
    out.madeFolders.push_back(p);
  std::filesystem::create_directories(dir, error);
  if (error) reportError("Cannot create the frames folder %s: %s", dir.c_str(), error.message().c_str());
}

void openOutputs(const CaptureOptions& o, const FramePlan& plan, Outputs& out) {
  activeOutputs = &out;
  setFatalExitHook(abandonOutputs);
  if (!o.framesDir.empty()) {
    makeFramesFolder(o.framesDir, out);
    out.frames = std::make_unique<PngWriterThread>(o.width, o.height);
  }
  if (!o.wav.empty()) {
    out.wav = PendingOutput(o.wav);
    out.soundPath = out.wav.writePath();
  } else if (!o.video.empty() && !o.noSound) {
    out.soundPath = o.video + ".wav.partial";
    out.soundIsTemporary = true;
  }
  if (!out.soundPath.empty())
    writeSoundtrack(out.soundPath, plan.start, plan.frameCount / o.fps, o.wav.empty() ? out.soundPath : o.wav);
  stopIfSignalled();
  if (o.video.empty()) return;
  out.video = PendingOutput(o.video);
  const std::string failure = out.encoder.open(out.video.writePath(), o.width, o.height, o.fps, out.soundPath);
  if (!failure.empty()) reportError("%s", failure.c_str());
}

void publish(PendingOutput& output) {
  const std::string failure = output.publish();
  if (!failure.empty()) reportError("Cannot write %s: %s", output.path().c_str(), failure.c_str());
}

void closeOutputs(const CaptureOptions& o, Outputs& out) {
  if (out.frames) {
    const std::string failed = out.frames->publish();
    if (!failed.empty()) reportError("Cannot write frame %s", failed.c_str());
  }
  if (!o.video.empty()) {
    if (!out.encoder.close()) reportError("ffmpeg failed to write %s", o.video.c_str());
    publish(out.video);
  }
  if (!o.wav.empty()) publish(out.wav);
  if (out.soundIsTemporary) std::remove(out.soundPath.c_str());
  activeOutputs = nullptr;
}

// Renders frame k at demo time start + k / fps and writes it where it is wanted; returns the
// number of frames rendered. Stops like the player: the frame that reaches the end is written.
// The show is brought to each frame through the seeker: to the first from the show's start,
// and, when only chosen frames are written, from one to the next.
long renderFrames(const CaptureOptions& o, const FramePlan& plan, Outputs& out) {
  const bool progress = isatty(STDERR_FILENO);
  const bool framesOnly = o.video.empty();
  const bool onlyWanted = framesOnly && !plan.wanted.empty();
  ShowSeeker seeker(FrameClock(demoDispatcher().startOffset(), plan.start, o.fps));
  const PictureRect picture = fitPicture(o.width, o.height);
  const bool bars = picture.width != o.width || picture.height != o.height;
  std::vector<unsigned char> drawn, framed;
  std::vector<unsigned char>& rgb = bars ? framed : drawn;
  long k = 0;
  for (;; ++k) {
    stopIfSignalled();
    if (onlyWanted && !plan.wanted.count(k)) continue;
    seeker.seek(k);
    const float t = DemoClock::demoTime();
    runDemoFrame();
    const bool writePngFrame = !o.framesDir.empty() && (plan.wanted.empty() || plan.wanted.count(k));
    if (writePngFrame || !o.video.empty()) {
      readBackBuffer(picture.width, picture.height, drawn);
      if (bars) placeInFrame(drawn, picture, o.width, o.height, framed);
    }
    if (writePngFrame) out.frames->write(framePath(o.framesDir, k), rgb);
    if (!o.video.empty() && !out.encoder.write(rgb.data())) {
      stopIfSignalled();
      reportError("ffmpeg stopped taking frames for %s", o.video.c_str());
    }
    const std::string failed = out.frames ? out.frames->failure() : "";
    if (!failed.empty()) reportError("Cannot write frame %s", failed.c_str());
    GLWindow::swap();
    if (progress) std::fprintf(stderr, "\rframe %ld  demo time %.2f s ", k, t);
    if (t >= float(plan.end) || GLWindow::quit()) break;
    if (framesOnly && plan.lastWanted >= 0 && k >= plan.lastWanted) break;
  }
  if (progress) std::fputc('\n', stderr);
  const std::string failed = out.frames ? out.frames->finish() : "";
  if (!failed.empty()) reportError("Cannot write frame %s", failed.c_str());
  return k + 1;
}

// What was written, one line an output.
void reportWritten(const CaptureOptions& o, const FramePlan& plan, long frames, double seconds) {
  const double rate = seconds > 0 ? frames / seconds : 0;
  if (!o.video.empty())
    std::printf("tavo-capture: wrote %s: %ld frames in %.2f s (%.1f frames per second)\n", o.video.c_str(), frames,
                seconds, rate);
  if (!o.framesDir.empty()) {
    const long pngs = plan.wanted.empty() ? frames : long(plan.wanted.size());
    std::printf("tavo-capture: wrote %ld PNG frames to %s\n", pngs, o.framesDir.c_str());
  }
  if (!o.wav.empty())
    std::printf("tavo-capture: wrote %s: %.2f s of sound\n", o.wav.c_str(), plan.frameCount / o.fps);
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
  catchStopSignals();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);

  DemoSettings settings;
  settings.capture = true;
  // The picture is drawn at its own size and placed in the frame (between bars) when read back.
  const PictureRect inFrame = fitPicture(o.width, o.height);
  settings.width = inFrame.width;
  settings.height = inFrame.height;
  startDemo(settings);
  stopIfSignalled();
  const FramePlan plan = planFrames(o, demoDispatcher());
  if (plan.end <= plan.start) {
    std::fprintf(stderr, "tavo-capture: the end (%g s) must be later than the start (%g s)\n%s", plan.end,
                 plan.start, captureUsage());
    shutdownDemo();
    return 2;
  }

  if (o.plan)
    std::printf("tavo-capture: plan: start %.17g end %.17g fps %.17g frames %ld\n", plan.start, plan.end, o.fps,
                plan.frameCount);
  Outputs outputs;
  openOutputs(o, plan, outputs);
  const auto began = std::chrono::steady_clock::now();
  const bool picture = !o.video.empty() || !o.framesDir.empty();
  const long frames = picture ? renderFrames(o, plan, outputs) : 0;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  stopIfSignalled();
  closeOutputs(o, outputs);
  shutdownDemo();
  reportWritten(o, plan, frames, seconds);
  return 0;
}
