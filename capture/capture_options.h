// Command-line options of the capture program.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CaptureOptions {
  std::string video;       // MP4 file; "tavo.mp4" when no output is named
  std::string framesDir;   // one PNG per frame
  std::vector<double> at;  // with framesDir: only the frames nearest these times
  std::string wav;
  double fps = 60;
  std::optional<double> start, end;
  int width = 640, height = 480;
  bool noSound = false;  // the video without a sound track (segments joined to one sound)
  bool plan = false;     // print the frame plan
  bool help = false, version = false;
};

// Parses argv; on a bad option returns false with the reason in `error`.
bool parseCaptureOptions(int argc, char** argv, CaptureOptions& options, std::string& error);
const char* captureUsage();
