// Feeds arbitrary bytes to the song loader and plays a few ticks; rejected songs count as
// handled, so only crashes and undefined behaviour are findings. Speech instruments need
// "data\speak.dat" on disk in the working directory. Rendering stays on one thread so a
// rejection can unwind.
#include <cstddef>
#include <cstdint>

#include "fatal_as_exception.h"
#include "music/player.h"
#include "pak/pak.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool opened = [] {
    static const unsigned char image[2 + kPakDirectoryRowSize] = {1, 0, 'n', 'o', 'n', 'e'};
    Pak_openImage(image, sizeof image);
    return true;
  }();
  (void)opened;
  runRejectingFatal([&] {
    Player player;
    player.load(data, size, "test.sim", 1);
    for (int i = 0; i < 64; ++i) player.tick();
  });
  return 0;
}
