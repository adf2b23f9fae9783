// Song loading and per-tick playback.
#include "music/player.h"

#include "core/byte_reader.h"
#include "core/report.h"
#include "music/song_format.h"
#include "synthesis/signal_pair.h"

std::uint32_t tickPeriodMilliseconds(float tempo, std::uint32_t ticksPerWhole) {
  return std::uint32_t(240000.0f / tempo / float(ticksPerWhole));
}

Player::Player() = default;

Player::~Player() {
  // The audio thread ticks the tracks: it must be gone before they are. Then the tracks go,
  // and the synth silences its instruments and closes the output.
  if (synth_ && synth_->device()) synth_->device()->stop();
  tracks_.clear();
  synth_.reset();
}

void Player::load(const unsigned char* data, std::size_t size, const std::string& fileName,
                  unsigned threadCount) {
  // An empty file has no buffer but is data all the same: it is reported as truncated.
  if (!data && size) reportError("Called Player->load() w/o data\n");
  ByteReader reader(data, size, fileName);
  tempo_ = float(reader.u8());
  ticksPerWhole_ = reader.u8();
  const int trackCount = reader.u8();
  if (tempo_ == 0 || ticksPerWhole_ == 0)
    reportError("%s: tempo %g and ticks per whole note %u must not be 0", fileName.c_str(),
                double(tempo_), ticksPerWhole_);
  if (trackCount > kMaxTracks)
    reportError("%s: %d tracks; a song has at most %d", fileName.c_str(), trackCount, kMaxTracks);
  const unsigned char* volumes = reader.take(std::size_t(trackCount));

  synth_ = std::make_unique<Synth>(tempo_);
  tracks_.clear();
  for (int i = 0; i < trackCount; ++i) tracks_.push_back(std::make_unique<Track>(synth_.get()));
  for (int i = 0; i < trackCount; ++i) {
    Track& track = *tracks_[std::size_t(i)];
    track.load(reader);
    synth_->loadInstrument(reader, track.slot());
    track.setVolume(volumes[i]);
  }
  reader.expectEnd("its last instrument");
  // Instruments replaced in a shared slot are gone by now: only what will sound is counted.
  const double seconds = double(synth_->plannedSamples()) / kSynthSampleRate;
  if (seconds > kMaxSongSoundSeconds)
    reportError("Song file %s asks for %.0f s of rendered sound; at most %.0f s are allowed",
                fileName.c_str(), seconds, kMaxSongSoundSeconds);
  synth_->renderInstruments(threadCount);
  synth_->downloadGmInstruments();
}

void Player::tick() {
  for (const auto& track : tracks_) track->play(tick_);
  ++tick_;
}

std::uint32_t Player::timerPeriodMilliseconds() const {
  return tickPeriodMilliseconds(tempo_, ticksPerWhole_);
}
