// Reading scenepreview's options; every refusal says what is accepted.
#include "tools/scenepreview_options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Printed alone under each refusal, and followed by kPreviewHelp when --help is asked for.
const char* const kPreviewUsage =
    "usage: scenepreview (SCRIPT | --scene NAME) [--camera N] [--at T[,T...] | --range FROM:TO [--fps N]]\n"
    "                    [--pose FILE]... [--sequence FILE | --keys A,B] [--blend B[:B2]]\n"
    "                    [--limb NAME,JOINT1,JOINT2]... [--size WxH] (-o PATTERN | --strip FILE | --video FILE)\n";

const char* const kPreviewHelp =
    "Renders a 3D scene through one camera at chosen times: PNG files, one frame strip or a video.\n"
    "  SCRIPT             a scene script; its mesh file and textures are found in the working\n"
    "                     directory first, then in the built-in archive\n"
    "  --scene NAME       a scene of the scene list (data\\standard_scenes.vxs) instead\n"
    "  --camera N         the scene's camera N, from 1 (default 1)\n"
    "  --at T[,T...]      scene times in seconds (default 0)\n"
    "  --range FROM:TO    every time from FROM to TO seconds, --fps apart (at most 10000 frames)\n"
    "  --fps N            frames a second over a range and in a video, 0.1 to 1000 (default 10)\n"
    "  --pose FILE        a pose file (for example data\\test.va4), posed at every time; give it\n"
    "                     again for more files, each posed in turn\n"
    "  --sequence FILE    play the pose files through this sequence file (\"animateSequence\")\n"
    "  --keys A,B         or blend between these two keys (\"animateGlobal\", default 0,1)\n"
    "  --blend B[:B2]     the blend, or one running from B to B2 over the times (default 0)\n"
    "  --limb NAME,JOINT1,JOINT2\n"
    "                     stretch the mesh NAME between two joints after posing (\"orientate\")\n"
    "  --size WxH         picture size, 16 to 8192 pixels each (default 640x480)\n"
    "  -o PATTERN         PNG files; \"{t}\" in it stands for the time (needed for several times)\n"
    "  --strip FILE       one PNG with the frames side by side (at most 64 frames and 32 megapixels)\n"
    "  --video FILE       an MP4 video through ffmpeg (even width and height)\n"
    "Files are found as the player finds them: working directory first, then the archive.\n";

namespace {

// Bounds both the count of --at times and the frames a --range makes at its --fps.
constexpr std::size_t kMaxFrames = 10000;
constexpr std::size_t kMaxStripFrames = 64;
// A strip is held whole in memory, three bytes a pixel, until it is written, so all its frames
// together may not exceed this many pixels; 64 frames of 640x480 make 19660800.
constexpr double kMaxStripPixels = 33554432;  // kept in memory until written

// Counted in double, so frames times width times height cannot overflow an int before the
// comparison.
double stripPixels(const PreviewOptions& o) { return double(o.times.size()) * o.width * o.height; }

// The whole text must be one number: strtod has to stop at its end, so "2s" and "" fail, and so do
// infinities, NaN and magnitudes of 1e9 or more.
bool parseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(out) && out > -1e9 && out < 1e9;
}

// Numbers separated by `separator`; false unless there are between `least` and `most`.
bool parseList(const std::string& text, char separator, std::size_t least, std::size_t most,
               std::vector<double>& out) {
  // Each piece between separators must be a number, so an empty text, a doubled separator or a
  // trailing one fails; "0,2.5" gives "0" and "2.5", after which start is 6, past the size 5, and
  // the loop ends.
  out.clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    double v = 0;
    if (!parseNumber(text.substr(start, end - start), v)) return false;
    out.push_back(v);
    start = end + 1;
  }
  return out.size() >= least && out.size() <= most;
}

// "640x480" splits on 'x' into 640 and 480, and each must be a whole number from 16 to 8192.
bool parseSize(const std::string& text, int& w, int& h) {
  std::vector<double> v;
  if (!parseList(text, 'x', 2, 2, v)) return false;
  for (double n : v)
    if (n != std::floor(n) || n < 16 || n > 8192) return false;
  w = int(v[0]);
  h = int(v[1]);
  return true;
}

// Exactly two commas are required: a missing first comma leaves b at npos, and a third comma is
// refused; "arm,shoulder,elbow" gives name "arm" and joints "shoulder" and "elbow", and no part
// may be empty.
bool parseLimb(const std::string& text, PreviewLimb& limb) {
  const std::size_t a = text.find(','), b = text.find(',', a == std::string::npos ? a : a + 1);
  if (b == std::string::npos || text.find(',', b + 1) != std::string::npos) return false;
  limb = {text.substr(0, a), text.substr(a + 1, b - a - 1), text.substr(b + 1)};
  return !limb.name.empty() && !limb.joint1.empty() && !limb.joint2.empty();
}

// Options in this list take the next argument as their value; "--help" is absent because main
// handles it before parsing.
bool takesValue(const std::string& arg) {
  for (const char* option : {"-o", "--scene", "--camera", "--at", "--range", "--fps", "--size", "--strip", "--video",
                             "--pose", "--sequence", "--keys", "--blend", "--limb"})
    if (arg == option) return true;
  return false;
}

// Values that must wait for the whole command line: --range needs the final --fps whatever order
// they come in, --at and --range exclude each other, and the blend and keys are checked against
// --pose afterwards.
struct Parsed {
  std::vector<double> at, range, blend;
  bool keys = false;
};

// Only options accepted by takesValue reach here. Giving an option again replaces its earlier
// value, except --pose and --limb, which each add one more.
std::string parseOne(const std::string& arg, const std::string& value, PreviewOptions& o, Parsed& p) {
  std::vector<double> v;
  double n = 0;
  if (arg == "-o") o.output = value;
  else if (arg == "--strip") o.strip = value;
  else if (arg == "--video") o.video = value;
  else if (arg == "--scene") o.scene = value;
  else if (arg == "--pose") o.poses.push_back(value);
  else if (arg == "--sequence") o.sequence = value;
  else if (arg == "--camera") {
    if (!parseNumber(value, n) || n != std::floor(n) || n < 1 || n > 65535) return "--camera takes a camera number from 1";
    o.camera = int(n);
  } else if (arg == "--at") {
    if (!parseList(value, ',', 1, kMaxFrames, p.at)) return "--at takes times in seconds separated by commas, like 0,2.5";
  } else if (arg == "--range") {
    if (!parseList(value, ':', 2, 2, p.range) || p.range[1] < p.range[0])
      return "--range takes FROM:TO in seconds, FROM not after TO, like 0:2";
  } else if (arg == "--fps") {
    if (!parseNumber(value, o.fps) || o.fps < 0.1 || o.fps > 1000) return "--fps takes frames a second from 0.1 to 1000";
  } else if (arg == "--size") {
    if (!parseSize(value, o.width, o.height)) return "--size takes WIDTHxHEIGHT, 16 to 8192 pixels each";
  } else if (arg == "--keys") {
    if (!parseList(value, ',', 2, 2, v)) return "--keys takes two key numbers, like 0,1";
    o.firstKey = float(v[0]), o.secondKey = float(v[1]);
    p.keys = true;
  } else if (arg == "--blend") {
    if (!parseList(value, ':', 1, 2, p.blend)) return "--blend takes a number or FROM:TO, like 0:1";
  } else if (arg == "--limb") {
    PreviewLimb limb;
    if (!parseLimb(value, limb)) return "--limb takes NAME,JOINT1,JOINT2";
    o.limbs.push_back(limb);
  }
  return "";
}

// The times of a range: FROM, FROM + 1/fps, ... up to TO (TO itself when it falls on a frame).
std::string rangeTimes(const std::vector<double>& range, double fps, std::vector<float>& times) {
  // The 1e-6 keeps TO when rounding leaves the product a hair below a whole number: 0:2 at 10 fps
  // gives floor(20 + 1e-6) + 1 = 21 frames, 0 to 2 in steps of 0.1.
  const double frames = std::floor((range[1] - range[0]) * fps + 1e-6) + 1;
  if (frames > double(kMaxFrames)) return "--range with --fps gives more than 10000 frames";
  // Each time is computed from FROM and k rather than by adding 1/fps again and again, so rounding
  // errors do not build up along the range.
  for (long k = 0; k < long(frames); ++k) times.push_back(float(range[0] + double(k) / fps));
  return "";
}

std::string checkOutputs(const PreviewOptions& o) {
  // Each condition adds 0 or 1, so this counts the outputs given.
  const int outputs = !o.output.empty() + !o.strip.empty() + !o.video.empty();
  if (outputs != 1) return "give one of -o PATTERN, --strip FILE or --video FILE";
  if (!o.output.empty() && o.times.size() > 1 && o.output.find("{t}") == std::string::npos)
    return "several times need \"{t}\" in the output pattern";
  if (!o.strip.empty() && (o.times.size() > kMaxStripFrames || stripPixels(o) > kMaxStripPixels))
    return "a strip holds at most 64 frames and 33554432 pixels (64 frames of 640x480 fit)";
  if (!o.video.empty() && (o.width % 2 || o.height % 2)) return "a video needs an even width and height";
  return "";
}

}  // namespace

float PreviewOptions::blendAt(std::size_t index) const {
  // With one time, or with the first and last times alike, there is no span to spread over, so the
  // starting blend is used.
  if (times.size() < 2 || times.back() == times.front()) return blendFrom;
  // The blend follows time, not index: for times 0, 1 and 4 with --blend 0:1, the second frame
  // gets 0.25.
  const float along = (times[index] - times.front()) / (times.back() - times.front());
  return blendFrom + (blendTo - blendFrom) * along;
}

std::string parsePreviewOptions(int argc, char** argv, PreviewOptions& o) {
  Parsed p;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (takesValue(arg)) {
      if (i + 1 >= argc) return arg + " needs a value";
      const std::string problem = parseOne(arg, argv[++i], o, p);
      if (!problem.empty()) return problem;
    } else if (arg[0] == '-' || !o.script.empty()) {
      return "unexpected \"" + arg + "\"";
    } else {
      o.script = arg;
    }
  }
  // Equal emptiness means both or neither were given.
  if (o.script.empty() == o.scene.empty()) return "give either a scene script or --scene NAME";
  if (!p.at.empty() && !p.range.empty()) return "give either --at or --range";
  for (double t : p.at) o.times.push_back(float(t));
  if (!p.range.empty()) {
    const std::string problem = rangeTimes(p.range, o.fps, o.times);
    if (!problem.empty()) return problem;
  }
  // Without --at or --range, the single time 0 is rendered.
  if (o.times.empty()) o.times.push_back(0);
  // A single --blend value is both front and back, so the blend stays constant.
  if (!p.blend.empty()) o.blendFrom = float(p.blend.front()), o.blendTo = float(p.blend.back());
  if (o.poses.empty() && (!o.sequence.empty() || p.keys || !p.blend.empty()))
    return "--sequence, --keys and --blend need --pose";
  if (!o.sequence.empty() && p.keys) return "give either --sequence or --keys";
  // The output checks come last because they depend on the final times.
  return checkOutputs(o);
}
