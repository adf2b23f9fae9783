// Fuzzes the project source compiler: a source is refused with "FILE:LINE: message" errors (FILE
// the source or a file it includes), or it compiles to a project that the timeline then loads
// (refusing unknown scenes and functions).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fatal_as_exception.h"
#include "fuzz/helper_dispatcher.h"
#include "fuzz/scratch_dir.h"
#include "tests/support/pak_image.h"
#include "tools/project_compiler.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Files the source names (timing files) are looked for in an empty folder.
  enterScratchDir("project_source_fuzz");
  // An archive without textures: the built-in scene finds no grab texture and needs no OpenGL.
  openTestPak({{"none", ""}});
  helperDispatcher();
  return 0;
}

// An error names the source, or a file on disk that the source included.
bool namesAReadFile(const std::string& error) {
  if (error.rfind("fuzz.vxp.txt:", 0) == 0) return true;
  for (std::size_t colon = error.find(':'); colon != std::string::npos; colon = error.find(':', colon + 1)) {
    std::error_code failed;
    if (std::filesystem::is_regular_file(error.substr(0, colon), failed)) return true;
  }
  return false;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  const CompileResult result = compileProjectSource(source, "fuzz.vxp.txt");
  if (!result.errors.empty()) {
    for (const std::string& e : result.errors)
      if (!namesAReadFile(e)) std::abort();
    return 0;
  }
  runRejectingFatal([&] { helperDispatcher().loadProjectBytes(result.bytes.data(), result.bytes.size(), "fuzz.vxp"); });
  return 0;
}
