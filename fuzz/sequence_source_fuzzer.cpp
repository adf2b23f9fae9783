// Fuzzes the sequence compiler: a source is refused with "FILE:LINE: message" errors, or it
// compiles to a sequence file that the engine's reader loads without a fatal error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fatal_as_exception.h"
#include "model/sequence_file.h"
#include "tools/sequence_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  const CompileResult result = compileSequenceSource(source, "fuzz.vt4.txt");
  if (!result.errors.empty()) {
    for (const std::string& e : result.errors)
      if (e.rfind("fuzz.vt4.txt:", 0) != 0) std::abort();
    return 0;
  }
  bool refused = true;
  runRejectingFatal([&] {
    readSequenceFile(result.bytes.data(), result.bytes.size(), "fuzz.vt4");
    refused = false;
  });
  if (refused) std::abort();
  return 0;
}
