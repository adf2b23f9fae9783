// The sequence source compiler.
#include "tools/sequence_source.h"

#include "tools/byte_writer.h"

namespace {

constexpr int kMaxSteps = 32767;

struct Step {
  int duration = 0, key = 0;
};

}  // namespace

CompileResult compileSequenceSource(const std::string& source, const std::string& fileName) {
  SourceErrors errors(fileName);
  std::vector<Step> steps;
  long total = 0;
  int lastLine = 1;
  for (const SourceLine& line : splitSource(source)) {
    lastLine = line.number;
    const std::vector<std::string>& w = line.words;
    if (w[0] != "step") {
      errors.add(line.number, "unknown statement '" + w[0] + "' (expected step DURATION KEY)");
      continue;
    }
    if (w.size() != 3) {
      errors.add(line.number, "'step' takes a duration and a key");
      continue;
    }
    Step step;
    if (!errors.integer(line.number, w[1], 0, 32767, "a duration", step.duration) ||
        !errors.i16(line.number, w[2], "a key", step.key))
      continue;
    if (steps.size() == kMaxSteps) {
      errors.add(line.number, "a sequence holds at most 32767 steps");
      break;
    }
    steps.push_back(step);
    total += step.duration;
  }
  if (errors.empty() && total == 0)
    errors.add(lastLine, steps.empty() ? "no step: a sequence needs at least one"
                                       : "the steps last no time in all, so the sequence would never pose anything");
  CompileResult result;
  if (!errors.empty()) {
    result.errors = std::move(errors.list());
    return result;
  }
  ByteWriter out;
  out.i16(int(steps.size()));
  for (const Step& step : steps) out.i16(step.duration), out.i16(step.key);
  result.bytes = std::move(out.bytes);
  return result;
}
