// Fuzzes scenepreview's option parser: the bytes are its arguments, separated by NUL bytes. A
// parse either fails with a reason or yields options the preview can use.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/argument_list.h"
#include "tools/scenepreview_options.h"

namespace {

void checkAccepted(const PreviewOptions& o) {
  if (o.script.empty() == o.scene.empty()) std::abort();
  if (!o.output.empty() + !o.strip.empty() + !o.video.empty() != 1) std::abort();
  if (o.camera < 1 || !(o.fps >= 0.1 && o.fps <= 1000)) std::abort();
  if (o.width < 16 || o.width > 8192 || o.height < 16 || o.height > 8192) std::abort();
  if (o.times.empty() || o.times.size() > 10000 || (!o.strip.empty() && o.times.size() > 64)) std::abort();
  if (!o.strip.empty() && double(o.times.size()) * o.width * o.height > 33554432) std::abort();
  if (!o.video.empty() && (o.width % 2 || o.height % 2)) std::abort();
  for (std::size_t i = 0; i < o.times.size(); ++i)
    if (!std::isfinite(o.times[i]) || !std::isfinite(o.blendAt(i))) std::abort();
  for (const PreviewLimb& limb : o.limbs)
    if (limb.name.empty() || limb.joint1.empty() || limb.joint2.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ArgumentList args("scenepreview", data, size);

  PreviewOptions options;
  if (parsePreviewOptions(args.argc(), args.argv(), options).empty()) checkAccepted(options);
  return 0;
}
