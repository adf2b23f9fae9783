// songc: compiles a readable song source to the song file the player loads.
// Usage: songc SOURCE -o OUTPUT [--timings FILE]
// With --timings, also writes when each sung phrase starts and ends (seconds) with its lyric.
#include "tools/compiler_main.h"
#include "tools/song_compiler.h"

namespace {

CompilerRun compile(const std::string& text, const CommandLine& line) {
  SongCompileResult result = compileSongSource(text, line.source);
  CompilerRun run;
  run.errors = std::move(result.errors);
  if (!run.errors.empty()) return run;
  run.files.push_back({line.output, std::move(result.bytes)});
  const std::string timings = line.option("--timings");
  if (!timings.empty()) {
    const std::string lines = formatPhraseTimings(result.timings);
    run.files.push_back({timings, {lines.begin(), lines.end()}});
  }
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  return runCompiler(argc, argv,
                     {"songc", " [--timings FILE]",
                      "Compiles a song source to the song file; --timings also writes when each sung phrase and\n"
                      "word ends, for the timeline's lyrics statement.",
                      {}, {"--timings"}, compile});
}
