// Fuzzes the sequence-file reader with arbitrary bytes, then finds the step and blend at a few
// points of the sequence, as "animateSequence" would.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fatal_as_exception.h"
#include "model/figure_motion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runRejectingFatal([&] {
    const std::vector<SequenceStep> steps = readSequenceFile(data, size, "fuzz.vt4");
    for (float blend : {-1.0f, 0.0f, 0.25f, 0.5f, 0.999f, 1.0f, NAN}) {
      SequencePoint point;
      if (sequencePoint(steps, blend, point) && !(point.blend >= 0 && point.blend <= 1)) std::abort();
    }
  });
  return 0;
}
