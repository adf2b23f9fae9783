// Player: turns the song file into sound. Loading parses the header and the tracks with their
// instrument blocks, renders every instrument and loads the General MIDI programs; during
// playback a periodic timer calls tick() once per song tick, which fires that tick's notes.
//
// The song file's layout is described in music/song_format.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "music/song_format.h"
#include "music/sound_output.h"
#include "music/track.h"

class Player {
 public:
  Player();
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Builds everything from the whole song file; `fileName` names it in messages. The bytes
  // are only read during the call. Instruments render over `threadCount` workers (0: all cores).
  void load(const unsigned char* data, std::size_t size, const std::string& fileName,
            unsigned threadCount = 0);
  // Plays one tick, then advances to the next.
  void tick();

  float tempo() const { return tempo_; }
  std::uint32_t ticksPerWhole() const { return ticksPerWhole_; }
  int trackCount() const { return int(tracks_.size()); }
  const Track& track(int i) const { return *tracks_[std::size_t(i)]; }
  std::uint32_t currentTick() const { return tick_; }
  Synth* synth() { return synth_.get(); }
  // 240000 / tempo / ticks per whole note, truncated: the periodic timer's period.
  std::uint32_t timerPeriodMilliseconds() const;

 private:
  std::vector<std::unique_ptr<Track>> tracks_;
  float tempo_ = 0;
  std::uint32_t ticksPerWhole_ = 0;
  std::uint32_t tick_ = 0;
  std::unique_ptr<Synth> synth_;
};

// The timer period of a song header, in milliseconds.
std::uint32_t tickPeriodMilliseconds(float tempo, std::uint32_t ticksPerWhole);
