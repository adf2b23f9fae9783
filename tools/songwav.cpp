// songwav: renders the archive's song offline to a WAV file, to hear a song while writing it,
// whole or as stems (only some instrument slots, or all but some).
// Usage: songwav [--song NAME] [--start SECONDS] [--end SECONDS] [--solo SLOTS | --mute SLOTS]
//                -o OUTPUT.wav
// SLOTS is a comma-separated list of instrument slots 0 to 15. Files in the working directory
// take precedence over the archive, as in the player.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "music/music_life_cycle.h"
#include "music/offline_render.h"
#include "music/player.h"
#include "output/wav_writer.h"
#include "pak/pak.h"
#include "platform/sound_device.h"

namespace {
constexpr const char* kUsage =
    "usage: songwav [--song NAME] [--start SECONDS] [--end SECONDS] [--solo SLOTS | --mute SLOTS]"
    " -o OUTPUT.wav\n"
    "  SLOTS: comma-separated instrument slots 0 to 15 (the voice is 15)\n";

struct Options {
  std::string song = "test.sim", output;
  double start = 0, end = 30;
  std::set<int> slots;
  bool solo = false;
};

bool parseNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return *text && !*end && out >= 0 && out < 1e6;
}

bool parseSlots(const std::string& text, std::set<int>& out) {
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    double slot = 0;
    if (!parseNumber(item.c_str(), slot) || slot > 15 || slot != int(slot)) return false;
    out.insert(int(slot));
  }
  return !out.empty();
}

// 0 when the options are complete, 2 for a usage error, 1 for --help.
int parseOptions(int argc, char** argv, Options& o) {
  bool mute = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") return 1;
    if (i + 1 >= argc) return 2;
    const char* value = argv[++i];
    bool ok = true;
    if (arg == "--song") o.song = value;
    else if (arg == "-o") o.output = value;
    else if (arg == "--start") ok = parseNumber(value, o.start);
    else if (arg == "--end") ok = parseNumber(value, o.end);
    else if (arg == "--solo") ok = parseSlots(value, o.slots), o.solo = true;
    else if (arg == "--mute") ok = parseSlots(value, o.slots), mute = true;
    else ok = false;
    if (!ok) return 2;
  }
  return o.output.empty() || o.end <= o.start || (o.solo && mute) ? 2 : 0;
}

// Silences the tracks whose slot is left out: a track of volume 0 sends only note-offs. The
// volume bytes follow the three header bytes, one per track in file order.
void silenceTracks(std::vector<unsigned char>& song, const Options& o) {
  Player probe;
  probe.load(song.data(), song.size(), o.song);
  for (int i = 0; i < probe.trackCount(); ++i) {
    const bool listed = o.slots.count(probe.track(i).slot()) > 0;
    if (listed != o.solo) song[3 + std::size_t(i)] = 0;
  }
}
}  // namespace

int main(int argc, char** argv) {
  Options o;
  const int parsed = parseOptions(argc, argv, o);
  if (parsed) {
    (parsed == 1 ? std::cout : std::cerr) << kUsage;
    return parsed == 1 ? 0 : 2;
  }
  Pak_open();
  platform::installOfflineSound();
  std::vector<unsigned char> song;
  if (!Pak_readAll(o.song.c_str(), song)) {
    std::cerr << "songwav: " << o.song << " not found\n";
    return 1;
  }
  if (!o.slots.empty()) silenceTracks(song, o);
  Player player;
  player.load(song.data(), song.size(), o.song);
  startTickTimer(player);
  SoundtrackRenderer renderer(player.synth()->mixer());
  renderer.seek(soundtrackFrame(o.start));
  std::vector<std::int16_t> sound(std::size_t(soundtrackFrame(o.end) - soundtrackFrame(o.start)) * 2);
  renderer.render(sound.data(), sound.size() / 2);
  const std::string failure = writeWav(o.output, sound);
  if (!failure.empty()) std::cerr << "songwav: cannot write " << o.output << ": " << failure << "\n";
  return failure.empty() ? 0 : 1;
}
