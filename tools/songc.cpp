// songc: compiles a readable song source to the song file the player loads.
// Usage: songc SOURCE -o OUTPUT [--timings FILE]
// With --timings, also writes when each sung phrase starts and ends (seconds) with its lyric.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/song_compiler.h"

namespace {
bool writeFile(const std::string& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), std::streamsize(size));
  return bool(out);
}
}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: songc SOURCE -o OUTPUT [--timings FILE]\n";
  std::string source, output, timings;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::cout << usage
                << "Compiles a song source to the song file; --timings also writes when each sung phrase and\n"
                   "word ends, for the timeline's lyrics statement. Errors are printed as FILE:LINE: message;\n"
                   "the exit code is then 1.\n";
      return 0;
    }
    if (arg == "-o" && i + 1 < argc) output = argv[++i];
    else if (arg == "--timings" && i + 1 < argc) timings = argv[++i];
    else if (source.empty() && arg[0] != '-') source = arg;
    else source.clear(), output.clear(), i = argc;
  }
  if (source.empty() || output.empty()) {
    std::cerr << usage;
    return 2;
  }
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << source << ": cannot open\n";
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const SongCompileResult result = compileSongSource(text, source);
  for (const auto& e : result.errors) std::cerr << e << "\n";
  if (!result.errors.empty()) return 1;
  if (!writeFile(output, result.bytes.data(), result.bytes.size())) {
    std::cerr << output << ": cannot write\n";
    return 1;
  }
  if (!timings.empty()) {
    const std::string lines = formatPhraseTimings(result.timings);
    if (!writeFile(timings, lines.data(), lines.size())) {
      std::cerr << timings << ": cannot write\n";
      return 1;
    }
  }
  return 0;
}
