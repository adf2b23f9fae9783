// Song loading, the music timer and shutdown.
#include "music/music_life_cycle.h"

#include <memory>
#include <vector>

#include "core/report.h"
#include "music/player.h"
#include "pak/pak.h"

namespace {
bool soundOn = true;
std::unique_ptr<Player> player;

// This is the periodic timer callback; `user` is the Player that was passed to startPeriodic.
void tickPlayer(void* user, TimerId) { static_cast<Player*>(user)->tick(); }
}  // namespace

bool soundEnabled() { return soundOn; }
void setSoundEnabled(bool enabled) { soundOn = enabled; }
Player* musicPlayer() { return player.get(); }

bool startTickTimer(Player& p) {
  if (!p.synth()) return false;
  // A failed start is reported by kNoTimer.
  return p.synth()->mixer().timers().startPeriodic(p.timerPeriodMilliseconds(), tickPlayer, &p) !=
         kNoTimer;
}

void loadSong(const char* fileName) {
  if (!soundOn) return;
  // The new player replaces, and so destroys, any player from an earlier song before the file is
  // read.
  player = std::make_unique<Player>();
  std::vector<unsigned char> bytes;
  if (!Pak_readAll(fileName, bytes)) {
    // Sound stays off for the rest of the run, so later loadSong, startMusicTimer, stopMusic and
    // latency calls return early.
    soundOn = false;
    player.reset();
    reportWarning("Sound file not found!\nDisabling sound");
    return;
  }
  player->load(bytes.data(), bytes.size(), fileName);
}

void startMusicTimer() {
  if (!soundOn || !player || !player->synth()) return;
  startTickTimer(*player);
  // The tick timer is in place before the device starts pulling the stream.
  if (SoundDevice* device = player->synth()->device()) device->start();
}

void stopMusic() {
  if (!soundOn) return;
  if (player && player->synth()) {
    // The device stops before the timers are killed and the player is destroyed, so the audio
    // thread no longer fires ticks into the tracks being torn down.
    if (SoundDevice* device = player->synth()->device()) device->stop();
    player->synth()->mixer().timers().killAll();
  }
  player.reset();
}

int musicLatencyMilliseconds() {
  if (!soundOn || !player || !player->synth()) return 0;
  Synth& synth = *player->synth();
  if (!synth.device()) return 0;
  // Both delays are subtracted. For example, an output delay of 40 ms plus the port's 0 gives -40.
  return -(synth.device()->outputDelayMilliseconds() + synth.musicPort().latency());
}
