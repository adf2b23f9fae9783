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
  const CompileResult result = compilePhonemeSource(source, "fuzz.dat.txt");
  for (const std::string& e : result.errors)
    if (e.rfind("fuzz.dat.txt:", 0) != 0) std::abort();
  if (!result.errors.empty()) return 0;
  const std::vector<unsigned char>& table = result.bytes;
  bool refused = true;
  runRejectingFatal([&] {
    const PhonemeSet set(table.data(), table.size(), "fuzz.dat");
    refused = false;
  });
  if (refused) std::abort();
  return 0;
}
