// The sequence source compiler.
#include "tools/sequence_source.h"

#include "model/sequence_format.h"
#include "tools/byte_writer.h"
#include "tools/source_lexer.h"

namespace {

// Each step is held until every line has been checked, since nothing is written while any error
// stands.
struct Step {
  int duration = 0, key = 0;
};

}  // namespace

CompileResult compileSequenceSource(const std::string& source, const std::string& fileName) {
  ErrorList errors(fileName);
  std::vector<Step> steps;
  long total = 0;
  int lastLine = 1;
  // A bad line is reported and skipped so that later lines are still checked; reaching the step
  // limit stops reading.
  for (const SourceLine& line : splitSource(source, errors)) {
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
    WordReader read(errors, line.number);
    if (!read.integer(w[1], 0, kSequenceMaxDuration, "a duration", step.duration) || !read.i16(w[2], "a key", step.key))
      continue;
    if (steps.size() == kSequenceMaxSteps) {
      errors.add(line.number, "a sequence holds at most " + std::to_string(kSequenceMaxSteps) + " steps");
      break;
    }
    steps.push_back(step);
    total += step.duration;
  }
  if (errors.empty() && total == 0)
    errors.add(lastLine, steps.empty() ? "no step: a sequence needs at least one"
                                       : "the steps last no time in all, so the sequence would never pose anything");
  CompileResult result;
  result.errors = errors.take();
  if (!result.errors.empty()) return result;
  ByteWriter out;
  // The file is a 16-bit step count followed by a duration and key pair for each step; the
  // header's example writes 3, then 0 0, 2 1 and 1 0.
  out.i16(int(steps.size()));
  for (const Step& step : steps) out.i16(step.duration), out.i16(step.key);
  result.bytes = std::move(out.bytes);
  return result;
}
