// Fuzzes the song source compiler: a source is refused with "FILE:LINE: message" errors, or it
// compiles to a song whose phrase timings are in order and can be written out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/song_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  const SongCompileResult result = compileSongSource(source, "fuzz.sim.txt");
  if (!result.errors.empty()) {
    for (const std::string& e : result.errors)
      if (e.rfind("fuzz.sim.txt:", 0) != 0) std::abort();
    return 0;
  }
  if (result.bytes.empty()) std::abort();
  for (std::size_t i = 0; i < result.timings.size(); ++i) {
    const PhraseTiming& t = result.timings[i];
    if (!(t.end >= t.start) || (i > 0 && t.start < result.timings[i - 1].start)) std::abort();
  }
  formatPhraseTimings(result.timings);
  return 0;
}
