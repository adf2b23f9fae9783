// songwav: renders the archive's song offline to a WAV file, to hear a song while writing it.
// Usage: songwav [--song NAME] [--start SECONDS] [--end SECONDS] -o OUTPUT.wav
// Files in the working directory take precedence over the archive, as in the player.
#include <cstdlib>
#include <iostream>
#include <string>

#include "capture/wav_writer.h"
#include "music/music_life_cycle.h"
#include "music/offline_render.h"
#include "pak/pak.h"
#include "platform/sound_device.h"

int main(int argc, char** argv) {
  std::string song = "test.sim", output;
  double start = 0, end = 30;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--song") song = argv[i + 1];
    else if (arg == "--start") start = std::atof(argv[i + 1]);
    else if (arg == "--end") end = std::atof(argv[i + 1]);
    else if (arg == "-o") output = argv[i + 1];
    else output.clear(), i = argc;
  }
  if (output.empty() || end <= start) {
    std::cerr << "usage: songwav [--song NAME] [--start SECONDS] [--end SECONDS] -o OUTPUT.wav\n";
    return 1;
  }
  Pak_open();
  platform::installOfflineSound();
  loadSong(song.c_str());
  startMusicTimer();
  const bool written = writeWav(output, renderSoundtrack(start, end));
  stopMusic();
  if (!written) std::cerr << output << ": cannot write\n";
  return written ? 0 : 1;
}
