// ffmpeg through a pipe.
#include "platform/video_encoder.h"

#include <fcntl.h>

#include <csignal>
#include <cstdio>
#include <sstream>

namespace platform {
namespace {

constexpr int kPipeBytes = 1 << 20;  // the largest pipe an unprivileged process may ask for

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

VideoEncoder::~VideoEncoder() { close(); }

std::string VideoEncoder::open(const std::string& path, int width, int height, double fps, const std::string& audioWav) {
  std::ostringstream cmd;
  cmd.precision(10);
  cmd << "ffmpeg -loglevel error -y -f rawvideo -pix_fmt rgb24 -s " << width << "x" << height << " -r " << fps
      << " -i pipe:0";
  if (!audioWav.empty()) cmd << " -i " << quoted(audioWav);
  // The fastest preset at a high quality: x264's slower presets cost the capture more CPU than
  // drawing a frame, and at this quality they only make the file smaller.
  cmd << " -c:v libx264 -preset ultrafast -crf 18 -pix_fmt yuv420p";
  if (!audioWav.empty()) cmd << " -c:a aac -b:a 192k";
  cmd << " -movflags +faststart -f mp4 " << quoted(path);
  // A failing ffmpeg must show as a failed write, not end the program with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  pipe_ = popen(cmd.str().c_str(), "w");
  if (!pipe_) return "cannot start ffmpeg";
  // A frame is about a megabyte: through the default 64 KB pipe it went over in a dozen pieces,
  // each a wake-up of ffmpeg and a wait here. Where the system refuses, the default stays.
  fcntl(fileno(pipe_), F_SETPIPE_SZ, kPipeBytes);
  frameBytes_ = std::size_t(width) * height * 3;
  return "";
}

bool VideoEncoder::write(const unsigned char* rgb) {
  return pipe_ && std::fwrite(rgb, 1, frameBytes_, pipe_) == frameBytes_;
}

bool VideoEncoder::close() {
  if (!pipe_) return true;
  const int status = pclose(pipe_);
  pipe_ = nullptr;
  return status == 0;
}

}  // namespace platform
