// Offline rendering of the soundtrack, for the capture program: the same timers, instruments
// and General MIDI synthesizer as live playback, pulled without a device. The result is
// interleaved stereo 16-bit at 44100 Hz and is the same on every run. There is no latency
// offline: the sound at stream time T belongs to the frame at demo time T.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class AudioMixer;

constexpr int kSoundtrackRate = 44100;

// Streams an AudioMixer forward from its current position.
class SoundtrackRenderer {
 public:
  explicit SoundtrackRenderer(AudioMixer& mixer) : mixer_(mixer) {}

  // Renders the next `frames` stereo frames into `stereo` (2 x frames values).
  void render(std::int16_t* stereo, std::size_t frames);
  // Renders and drops frames up to stream position `frame` (no effect when already there).
  void seek(std::uint64_t frame);
  std::uint64_t position() const;

 private:
  AudioMixer& mixer_;
};

// Frame index of a time in seconds at 44100 Hz (rounded down, never negative).
std::uint64_t soundtrackFrame(double seconds);

// Over the music life cycle's player, after loadSong and startMusicTimer without a live device.
// Renders the next frames; silence when sound is disabled.
void renderSoundtrackFrames(std::int16_t* stereo, std::size_t frames);
// The soundtrack from startSeconds to endSeconds. The stream only moves forward: a start
// before the frames already rendered is fatal.
std::vector<std::int16_t> renderSoundtrack(double startSeconds, double endSeconds);
