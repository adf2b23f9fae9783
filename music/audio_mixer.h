// The sound stream: sample voices and the General MIDI synthesizer mixed into interleaved
// stereo floats at 44100 Hz, with the sample-clock timers fired between blocks so every note
// starts at its exact sample. The live device pulls from it on the audio thread; the offline
// renderer pulls from it directly. Rendering never allocates or locks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "music/sample_clock_timers.h"
#include "music/sample_voices.h"

class GeneralMidiSynth;

class AudioMixer {
 public:
  explicit AudioMixer(GeneralMidiSynth* generalMidi);

  // Writes `frames` stereo frames and advances the stream.
  void render(float* stereo, int frames);
  // The same, converted to 16-bit with clamping; `scratch` needs 2 x frames floats.
  void renderInt16(std::int16_t* stereo, float* scratch, int frames);

  SampleVoices& voices() { return voices_; }
  SampleClockTimers& timers() { return timers_; }
  std::uint64_t position() const { return position_; }

 private:
  void mixBlock(float* stereo, int frames);

  GeneralMidiSynth* generalMidi_;
  SampleVoices voices_;
  SampleClockTimers timers_;
  std::uint64_t position_ = 0;
};

// Float samples to 16-bit: clamped to -1..1, scaled by 32767, truncated; NaN becomes 0.
void floatToInt16(const float* in, std::int16_t* out, std::size_t count);
