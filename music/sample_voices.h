// Sample voices: the "buffers" of the sound output. A voice plays an immutable 16-bit mono
// sample once, at a playback rate in Hz and a volume in hundredths of a decibel, and is mixed
// into the stereo stream with linear interpolation. The pool is allocated once; starting a
// voice when all are busy takes over the one that started longest ago. A stopped voice fades
// out over a few milliseconds instead of being cut, which would click.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kVoiceCount = 256;
constexpr int kStreamRate = 44100;
constexpr std::uint32_t kReleaseSamples = 256;  // 5.8 ms

// Names one use of a voice; stays harmless after the voice has finished or been reused.
using VoiceHandle = std::uint32_t;
constexpr VoiceHandle kNoVoice = 0;

class SampleVoices {
 public:
  SampleVoices();

  VoiceHandle start(const std::int16_t* sample, std::uint32_t length, std::uint32_t rateHz,
                    std::int32_t volume);
  // Starts the voice's fade-out; it is no longer playing, though it sounds a little longer.
  void stop(VoiceHandle handle);
  // Silences every voice at once (the stream is going away).
  void stopAll();
  bool isPlaying(VoiceHandle handle) const;
  // Voices playing and not stopped.
  int activeCount() const;

  // Adds the sounding voices to `stereo` (interleaved left, right).
  void mixInto(float* stereo, int frames);

 private:
  struct Voice {
    const std::int16_t* sample = nullptr;
    std::uint32_t length = 0;
    std::uint64_t position = 0;  // 32.32 fixed point, in samples
    std::uint64_t step = 0;
    float gain = 0;
    std::uint32_t generation = 0;
    std::uint64_t startSerial = 0;
    std::uint32_t release = 0;  // samples left of the fade-out; 0 while not stopped
    bool active = false;
  };

  int freeVoice() const;
  static VoiceHandle handleOf(int index, std::uint32_t generation);

  std::vector<Voice> voices_;
  std::uint64_t serial_ = 0;
};

// Linear gain of a volume in hundredths of a decibel (-10000 and below: silence).
float volumeGain(std::int32_t volume);
