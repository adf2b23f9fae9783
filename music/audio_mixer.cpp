// Mixing loop of the sound stream.
#include "music/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "music/general_midi.h"

AudioMixer::AudioMixer(GeneralMidiSynth* generalMidi) : generalMidi_(generalMidi) {}

// The synthesizer's output (or silence when there is none) fills the block first, so the sample
// voices are mixed on top of it rather than into stale data.
void AudioMixer::mixBlock(float* stereo, int frames) {
  if (generalMidi_)
    generalMidi_->render(stereo, frames);
  else
    std::fill(stereo, stereo + 2 * frames, 0.0f);
  voices_.mixInto(stereo, frames);
}

void AudioMixer::render(float* stereo, int frames) {
  int done = 0;
  while (done < frames) {
    timers_.fireDue(position_);
    const std::uint64_t next = timers_.nextDue();
    // Each block stops at the next due timer, so every timer fires at its exact sample. For
    // example, at position 1000 with a timer due at 1300 and 512 frames wanted, the block is 300
    // frames, and the timer fires before the remaining 212 are mixed.
    const std::uint64_t untilNext = next - position_;
    const int block = int(std::min<std::uint64_t>(std::uint64_t(frames - done), untilNext));
    mixBlock(stereo + 2 * done, block);
    done += block;
    position_ += std::uint64_t(block);
  }
}

void AudioMixer::renderInt16(std::int16_t* stereo, float* scratch, int frames) {
  render(scratch, frames);
  // The count is frames x 2 because left and right values are interleaved.
  floatToInt16(scratch, stereo, std::size_t(frames) * 2);
}

void floatToInt16(const float* in, std::int16_t* out, std::size_t count) {
  // NaN (from a corrupt recipe) would pass the clamp and make the conversion undefined.
  for (std::size_t i = 0; i < count; ++i)
    out[i] = std::isnan(in[i]) ? 0 : std::int16_t(std::clamp(in[i], -1.0f, 1.0f) * 32767.0f);
}
