// Fuzzes the capture program's option parser: the bytes are its arguments, separated by NUL
// bytes. A parse either fails with a reason or yields options the capture can use.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/capture_options.h"

namespace {

void checkAccepted(const CaptureOptions& o) {
  if (!(o.fps > 0 && o.fps <= 1000)) std::abort();
  if (o.width < 16 || o.width > 8192 || o.height < 16 || o.height > 8192) std::abort();
  if (!o.at.empty() && o.framesDir.empty()) std::abort();
  if (o.video.empty() && o.framesDir.empty() && o.wav.empty()) std::abort();
  for (double t : o.at)
    if (!std::isfinite(t)) std::abort();
  if ((o.start && !std::isfinite(*o.start)) || (o.end && !std::isfinite(*o.end))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"tavo-capture"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i]) {
      current += char(data[i]);
      continue;
    }
    args.push_back(current);
    current.clear();
  }
  if (!current.empty()) args.push_back(current);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  CaptureOptions options;
  std::string error;
  const bool accepted = parseCaptureOptions(int(args.size()), argv.data(), options, error);
  if (accepted != error.empty()) std::abort();
  if (accepted) checkAccepted(options);
  return 0;
}
