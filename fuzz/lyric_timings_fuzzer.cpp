// Fuzzes the phrase timings file read by the project source's "lyrics" statement: the bytes are
// the file; the project either fails to compile with "FILE:LINE: message" errors, or compiles to
// karaoke parts that the timeline loads with the built-in scene.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fatal_as_exception.h"
#include "fuzz/helper_dispatcher.h"
#include "fuzz/scratch_dir.h"
#include "tests/support/pak_image.h"
#include "tools/project_compiler.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchDir("lyric_timings_fuzz");
  // An archive without textures: the built-in scene finds no grab texture and needs no OpenGL.
  openTestPak({{"none", ""}});
  helperDispatcher();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream("song.sim.timings", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  const CompileResult result = compileProjectSource("end 600\nlyrics song.sim.timings\n", "fuzz.vxp.txt", {"."});
  if (!result.errors.empty()) {
    for (const std::string& e : result.errors)
      if (e.rfind("fuzz.vxp.txt:", 0) != 0) std::abort();
    return 0;
  }
  bool refused = true;
  runRejectingFatal([&] {
    helperDispatcher().loadProjectBytes(result.bytes.data(), result.bytes.size(), "fuzz.vxp");
    refused = false;
  });
  if (refused) std::abort();
  return 0;
}
