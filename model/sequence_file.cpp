// Reads sequence files: the step count, then per step its duration and key.
#include "model/sequence_file.h"

#include "core/byte_reader.h"
#include "core/report.h"
#include "model/sequence_format.h"

std::vector<SequenceStep> readSequenceFile(const unsigned char* data, std::size_t size, const std::string& fileName) {
  ByteReader in(data, size, fileName);
  const int count = in.i16();
  const char* file = fileName.c_str();
  if (count < 0) reportError("%s: %d steps", file, count);
  if (std::size_t(count) * kSequenceStepBytes > in.remaining())
    reportError("%s: %d steps cannot fit in the %zu bytes left at offset 2", file, count, in.remaining());
  std::vector<SequenceStep> steps(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].duration = in.i16();
    steps[i].key = in.i16();
    // A step that runs backwards would send the blend outside its two keys.
    if (steps[i].duration < 0) reportError("%s: step %zu lasts %d units (at least 0)", file, i + 1, steps[i].duration);
  }
  in.expectEnd("its last step");
  return steps;
}
