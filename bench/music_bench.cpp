// Song load time: the starter song parsed and all its instruments rendered, serially and on
// all cores. The General MIDI side is left out (no synthesizer installed).
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "music/player.h"
#include "pak/pak.h"
#include "tools/phoneme_source.h"
#include "tools/song_compiler.h"

namespace {
std::string readSource(const char* relative) {
  std::ifstream in(std::string(GDE_SOURCE_ROOT) + "/" + relative);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An archive holding only the phoneme tables, which the speech instrument loads.
void openPhonemeArchive() {
  const std::vector<unsigned char> table =
      compilePhonemeSource(readSource("data/data/speak.dat.txt"), "speak.dat.txt").bytes;
  std::vector<unsigned char> image(2 + kPakDirectoryRowSize, 0);
  image[0] = 1;
  std::memcpy(&image[2], "data\\speak.dat", 14);
  const std::uint32_t offset = std::uint32_t(image.size()), size = std::uint32_t(table.size());
  std::memcpy(&image[2 + kPakNameSize], &offset, 4);
  std::memcpy(&image[2 + kPakNameSize + 4], &size, 4);
  image.insert(image.end(), table.begin(), table.end());
  Pak_openImage(image.data(), image.size());
}

void loadStarterSong(benchmark::State& state) {
  openPhonemeArchive();
  const std::vector<unsigned char> song =
      compileSongSource(readSource("data/test.sim.txt"), "test.sim.txt").bytes;
  for (auto _ : state) {
    Player player;
    player.load(song.data(), song.size(), "test.sim", unsigned(state.range(0)));
    benchmark::DoNotOptimize(player.synth());
  }
}
}  // namespace

BENCHMARK(loadStarterSong)->Arg(1)->Arg(0)->ArgName("threads")->Unit(benchmark::kMillisecond);
