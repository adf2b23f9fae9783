// Fuzzes the pose compiler: a source is refused with "FILE:LINE: message" errors, or it
// compiles to a pose file that the engine's reader loads without a fatal error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fatal_as_exception.h"
#include "model/pose_file.h"
#include "tools/pose_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  const CompileResult result = compilePoseSource(source, "fuzz.va4.txt");
  if (!result.errors.empty()) {
    for (const std::string& e : result.errors)
      if (e.rfind("fuzz.va4.txt:", 0) != 0) std::abort();
    return 0;
  }
  bool refused = true;
  runRejectingFatal([&] {
    readPoseFile(result.bytes.data(), result.bytes.size(), "fuzz.va4");
    refused = false;
  });
  if (refused) std::abort();
  return 0;
}
