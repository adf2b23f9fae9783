// The command line of scenepreview: which scene, which camera, which times, how the figure is
// posed at each time and where the pictures go.
#pragma once

#include <string>
#include <vector>

struct PreviewLimb {
  std::string name, joint1, joint2;
};

struct PreviewOptions {
  std::string script, scene;
  std::string output, strip, video;  // exactly one is given
  int camera = 1;
  std::vector<float> times;  // ascending for a range, as given for --at
  double fps = 10;
  int width = 640, height = 480;
  // The figure: pose files played through a sequence or between two keys, then limbs stretched.
  std::vector<std::string> poses;
  std::string sequence;
  float firstKey = 0, secondKey = 1;
  float blendFrom = 0, blendTo = 0;  // over the first to the last time
  std::vector<PreviewLimb> limbs;

  // The blend at the `index`-th time.
  float blendAt(std::size_t index) const;
};

extern const char* const kPreviewUsage;
extern const char* const kPreviewHelp;

// "" when the options are usable, else what is wrong.
std::string parsePreviewOptions(int argc, char** argv, PreviewOptions& o);
