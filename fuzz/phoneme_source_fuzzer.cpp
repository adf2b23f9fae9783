// Fuzzes the phoneme source compiler: a source is refused with a "FILE:LINE: message" error, or
// it compiles to a table that the engine's loader accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fatal_as_exception.h"
#include "speech/speech.h"
#include "tools/phoneme_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  std::vector<unsigned char> table;
  try {
    table = compilePhonemeSource(source, "fuzz.dat.txt");
  } catch (const PhonemeSourceError& e) {
    if (std::string(e.what()).rfind("fuzz.dat.txt:", 0) != 0) std::abort();
    return 0;
  }
  bool refused = true;
  runRejectingFatal([&] {
    const PhonemeSet set(table.data(), table.size(), "fuzz.dat");
    refused = false;
  });
  if (refused) std::abort();
  return 0;
}
