// Parsing the capture program's options.
#include "capture/capture_options.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/demo_time.h"

namespace {

// From a small preview to a 4K video; the picture itself is 4:3 and scales whole.
constexpr int kMinWidth = 160, kMinHeight = 120, kMaxWidth = 3840, kMaxHeight = 2160;

// Succeeds only when strtod consumed the whole text and the result is finite, so "12abc", "" and
// "inf" are all rejected while "60" or "29.97" pass.
bool parseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(value);
}

// Splits at the first 'x' and checks the range before wholeness: "640x480" gives 640 and 480,
// "100x100" fails the 160x120 minimum and "640.5x480" fails the floor test. On failure w and h
// keep their old values.
bool parseSize(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  double dw, dh;
  if (!parseNumber(text.substr(0, x), dw) || !parseNumber(text.substr(x + 1), dh)) return false;
  if (dw < kMinWidth || dh < kMinHeight || dw > kMaxWidth || dh > kMaxHeight) return false;
  if (dw != std::floor(dw) || dh != std::floor(dh)) return false;
  w = int(dw);
  h = int(dh);
  return true;
}

// Appends to `times`, so values from repeated --at options add up. An empty item, as in "1,,2",
// fails parseNumber, and any out-of-range time rejects the whole list.
bool parseTimes(const std::string& text, std::vector<double>& times) {
  std::stringstream list(text);
  std::string item;
  while (std::getline(list, item, ',')) {
    double t;
    if (!parseNumber(item, t) || !isDemoTime(t)) return false;
    times.push_back(t);
  }
  return !times.empty();
}

}  // namespace

const char* captureUsage() {
  return "usage: tavo-capture [options]\n"
         "Renders the production frame by frame at a fixed rate, with its soundtrack.\n"
         "  --video FILE     H.264/AAC MP4 (default tavo.mp4 when no output is named)\n"
         "  --frames DIR     one PNG per frame: DIR/frame_000000.png ...\n"
         "  --at T[,T...]    with --frames: only the frames nearest these demo times\n"
         "  --wav FILE       the soundtrack, 44100 Hz, 16-bit, stereo\n"
         "  --fps N          frames per second (default 60)\n"
         "  --start SEC      first demo time (default the project's start offset)\n"
         "  --end SEC        last demo time (default the project's end time)\n"
         "  --size WxH       frame size from 160x120 to 3840x2160 (default 640x480); the 4:3\n"
         "                   picture scales to it, between black bars at other aspect ratios\n"
         "  --no-sound       the video without a sound track\n"
         "  --plan           print the frames the range takes: start, end, fps, frame count\n"
         "  --help, --version\n";
}

// Flags without a value are handled first; every other argument takes the next argv entry as its
// value, and the first bad one stops parsing. The checks after the loop compare options with each
// other, so they run only once every argument has been read.
bool parseCaptureOptions(int argc, char** argv, CaptureOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      o.help = true;
      continue;
    }
    if (arg == "--version") {
      o.version = true;
      continue;
    }
    if (arg == "--no-sound" || arg == "--plan") {
      (arg == "--plan" ? o.plan : o.noSound) = true;
      continue;
    }
    // A last argument with no value is reported as a missing value when it starts with "--", and
    // as an unknown argument otherwise.
    if (i + 1 >= argc) {
      error = arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument " + arg;
      return false;
    }
    const std::string value = argv[++i];
    double number = 0;
    if (arg == "--video") o.video = value;
    else if (arg == "--frames") o.framesDir = value;
    else if (arg == "--wav") o.wav = value;
    else if (arg == "--at") {
      // The value is parsed into o.at directly, so times read before a bad item stay in the list,
      // but the false return ends the parse.
      if (!parseTimes(value, o.at)) error = "--at takes times in seconds from -86400 to 86400, separated by commas";
    } else if (arg == "--fps") {
      if (!parseNumber(value, number) || number <= 0 || number > 1000)
        error = "--fps takes a rate above 0 and at most 1000 frames per second";
      o.fps = number;
    } else if (arg == "--start") {
      if (!parseNumber(value, number) || !isDemoTime(number)) error = "--start takes seconds from -86400 to 86400";
      o.start = number;
    } else if (arg == "--end") {
      if (!parseNumber(value, number) || !isDemoTime(number)) error = "--end takes seconds from -86400 to 86400";
      o.end = number;
    } else if (arg == "--size") {
      if (!parseSize(value, o.width, o.height)) error = "--size takes WIDTHxHEIGHT from 160x120 to 3840x2160";
    } else {
      error = "unknown option " + arg;
    }
    // Each branch only records an error, so this single check returns on the first invalid value.
    if (!error.empty()) return false;
  }
  // This runs only when both --start and --end were given; when one is left to the project
  // default, the comparison happens elsewhere.
  if (o.start && o.end && *o.end <= *o.start) {
    error = "--end must be later than --start";
    return false;
  }
  if (!o.at.empty() && o.framesDir.empty()) {
    error = "--at goes with --frames";
    return false;
  }
  // With no output named and no --plan, the video becomes the default output, which then also
  // triggers the even-size check below.
  if (o.video.empty() && o.framesDir.empty() && o.wav.empty() && !o.plan) o.video = "tavo.mp4";
  // H.264 keeps its colour at half the resolution in both directions.
  if (!o.video.empty() && (o.width % 2 || o.height % 2)) {
    error = "--video needs an even width and height";
    return false;
  }
  // --no-sound means nothing without a video, and a --wav output would supply the sound the flag
  // asks to leave out.
  if (o.noSound && (o.video.empty() || !o.wav.empty())) {
    error = "--no-sound goes with --video and without --wav";
    return false;
  }
  return true;
}
