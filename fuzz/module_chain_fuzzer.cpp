// Fuzzes module chains: the size walk and the rendering must agree and stay in bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/byte_reader.h"
#include "fatal_as_exception.h"
#include "synthesis/module_chain.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runRejectingFatal([&] {
    ByteReader sizer(data, size, "fuzz.sim");
    const std::size_t chainSize = moduleChainSize(sizer);
    ByteReader renderer(data, size, "fuzz.sim");
    renderInstrumentSound(renderer);
    if (renderer.position() != chainSize) std::abort();
  });
  return 0;
}
