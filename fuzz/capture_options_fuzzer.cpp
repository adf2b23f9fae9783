// Fuzzes the capture program's option parser: the bytes are its arguments, separated by NUL
// bytes. A parse either fails with a reason or yields options the capture can use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "capture/capture_options.h"
#include "core/demo_time.h"
#include "fuzz/argument_list.h"

namespace {

void checkAccepted(const CaptureOptions& o) {
  if (!(o.fps > 0 && o.fps <= 1000)) std::abort();
  if (o.width < 160 || o.width > 3840 || o.height < 120 || o.height > 2160) std::abort();
  if (!o.video.empty() && (o.width % 2 || o.height % 2)) std::abort();
  if (!o.at.empty() && o.framesDir.empty()) std::abort();
  if (o.video.empty() && o.framesDir.empty() && o.wav.empty() && !o.plan) std::abort();
  if (o.noSound && (o.video.empty() || !o.wav.empty())) std::abort();
  for (double t : o.at)
    if (!isDemoTime(t)) std::abort();
  if ((o.start && !isDemoTime(*o.start)) || (o.end && !isDemoTime(*o.end))) std::abort();
  if (o.start && o.end && *o.end <= *o.start) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ArgumentList args("tavo-capture", data, size);

  CaptureOptions options;
  std::string error;
  const bool accepted = parseCaptureOptions(args.argc(), args.argv(), options, error);
  if (accepted != error.empty()) std::abort();
  if (accepted) checkAccepted(options);
  return 0;
}
