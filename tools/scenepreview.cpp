// scenepreview: renders a 3D scene through one of its cameras at chosen times to PNG files,
// without a timeline, to look at a model while making it.
//
//   scenepreview (SCRIPT | --scene NAME) [--camera N] [--at T[,T...]] [--size WxH] -o PATTERN
//
// SCRIPT is a scene script (".vxs"); --scene NAME takes a scene of the scene list instead. Files
// are found as the player finds them: in the working directory first (run it in data/, the
// archive's root, to see the sources there), then under ../commonData/, then in the archive
// built into the program (compiled mesh files and textures; rebuild to take in changed
// sources). --camera N picks the scene's N-th camera (default 1), --at the scene times in
// seconds (default 0), --size the picture (default 640x480). In PATTERN, "{t}" stands for the
// time; without it only one time can be asked for.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "app/gl_window.h"
#include "app/scene_list.h"
#include "capture/frame_grabber.h"
#include "capture/png_writer.h"
#include "pak/pak.h"
#include "scenes/managed_textures.h"
#include "scenes/scene3d_studio.h"

namespace {

constexpr const char* kUsage =
    "usage: scenepreview (SCRIPT | --scene NAME) [--camera N] [--at T[,T...]] [--size WxH] -o PATTERN\n";

constexpr const char* kHelp =
    "Renders a 3D scene through one camera at chosen times to PNG files.\n"
    "  SCRIPT           a scene script; its mesh file and textures are found in the working\n"
    "                   directory first, then in the built-in archive\n"
    "  --scene NAME     a scene of the scene list (data\\standard_scenes.vxs) instead\n"
    "  --camera N       the scene's camera N, from 1 (default 1)\n"
    "  --at T[,T...]    scene times in seconds (default 0)\n"
    "  --size WxH       picture size, 16 to 8192 pixels each (default 640x480)\n"
    "  -o PATTERN       output PNG; \"{t}\" in it stands for the time (needed for several times)\n";

struct Options {
  std::string script, scene, output;
  int camera = 1;
  std::vector<float> times;
  int width = 640, height = 480;
};

bool parseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && out == out && out > -1e9 && out < 1e9;
}

bool parseTimes(const std::string& text, std::vector<float>& times) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    double t = 0;
    if (!parseNumber(text.substr(start, comma - start), t)) return false;
    times.push_back(float(t));
    start = comma + 1;
  }
  return !times.empty();
}

bool parseSize(const std::string& text, int& w, int& h) {
  const std::size_t x = text.find('x');
  double a = 0, b = 0;
  if (x == std::string::npos || !parseNumber(text.substr(0, x), a) || !parseNumber(text.substr(x + 1), b)) return false;
  if (a != int(a) || b != int(b) || a < 16 || b < 16 || a > 8192 || b > 8192) return false;
  w = int(a);
  h = int(b);
  return true;
}

// "" when the options are usable, else what is wrong.
std::string parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    double n = 0;
    if ((arg == "-o" || arg == "--scene" || arg == "--camera" || arg == "--at" || arg == "--size") && !hasValue)
      return arg + " needs a value";
    if (arg == "-o") o.output = argv[++i];
    else if (arg == "--scene") o.scene = argv[++i];
    else if (arg == "--camera") {
      if (!parseNumber(argv[++i], n) || n != int(n) || n < 1) return "--camera takes a camera number from 1";
      o.camera = int(n);
    } else if (arg == "--at") {
      if (!parseTimes(argv[++i], o.times)) return "--at takes times in seconds separated by commas, like 0,2.5";
    } else if (arg == "--size") {
      if (!parseSize(argv[++i], o.width, o.height)) return "--size takes WIDTHxHEIGHT, 16 to 8192 pixels each";
    } else if (arg[0] == '-' || !o.script.empty()) {
      return "unexpected \"" + arg + "\"";
    } else {
      o.script = arg;
    }
  }
  if (o.script.empty() == o.scene.empty()) return "give either a scene script or --scene NAME";
  if (o.output.empty()) return "-o PATTERN is missing";
  if (o.times.empty()) o.times.push_back(0);
  if (o.times.size() > 1 && o.output.find("{t}") == std::string::npos)
    return "several times need \"{t}\" in the output pattern";
  return "";
}

std::string outputName(const std::string& pattern, float t) {
  char time[32];
  std::snprintf(time, sizeof time, "%g", double(t));
  std::string name = pattern;
  for (std::size_t at = name.find("{t}"); at != std::string::npos; at = name.find("{t}", at + 1))
    name.replace(at, 3, time);
  return name;
}

Scene3DStudio& loadScene(Scene3DStudio& studio, const Options& o, TextureLookup& textures) {
  if (!o.scene.empty()) {
    studio.addScenes(kSceneListFile, textures);
    return studio.findScene(o.scene.c_str());
  }
  studio.addScene("preview", o.script.c_str(), textures);
  return studio.findScene("preview");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help") {
      std::cout << kUsage << kHelp;
      return 0;
    }
  Options o;
  const std::string problem = parseOptions(argc, argv, o);
  if (!problem.empty()) {
    std::cerr << "scenepreview: " << problem << "\n" << kUsage;
    return 2;
  }
  Pak_open();
  GLWindow::createHidden(o.width, o.height);
  GLWindow::resize(o.width, o.height);
  Scene3DStudio studio("Scene3DStudio");
  ManagedTextures textures;
  Scene3DStudio& scene = loadScene(studio, o, textures);
  RenderFrame frame;
  frame.width = o.width;
  frame.height = o.height;
  std::vector<unsigned char> rgb;
  int failures = 0;
  for (float t : o.times) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    scene.currentViewerIndex = o.camera - 1;
    frame.demoTime = t;
    scene.render(t, frame);
    readBackBuffer(o.width, o.height, rgb);
    const std::string name = outputName(o.output, t);
    const std::string reason = writePng(name, rgb.data(), o.width, o.height);
    if (reason.empty()) std::cout << "wrote " << name << "\n";
    else std::cerr << "scenepreview: " << name << ": " << reason << "\n", ++failures;
  }
  Pak_close();
  TextureManager::destroyInstance();
  GLWindow::destroy();
  return failures ? 1 : 0;
}
