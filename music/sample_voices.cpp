// Voice pool and its mixing loop.
#include "music/sample_voices.h"

#include <cmath>

#include "music/volume_table.h"

namespace {
// A handle keeps the voice index in its low 8 bits and the generation in the rest, as the timers
// do.
constexpr int kVoiceIndexBits = 8;
constexpr std::uint32_t kVoiceIndexMask = (1u << kVoiceIndexBits) - 1;
static_assert(kVoiceCount <= (1 << kVoiceIndexBits), "voice index must fit its handle bits");
// Full-scale samples (+-32767) mix at +-1.
constexpr float kSampleScale = 1.0f / 32767.0f;
// A fade multiplies each output by release / kReleaseSamples, so its gain falls from 255/256 to
// 1/256.
constexpr float kReleaseStep = 1.0f / float(kReleaseSamples);
}  // namespace

float volumeGain(std::int32_t volume) {
  if (volume <= kVolumeSilence) return 0.0f;
  // Volume in hundredths of a decibel becomes 10^(volume / 2000): -600 gives about 0.50, and 0
  // gives 1.
  return float(std::pow(10.0, double(volume) / 2000.0));
}

SampleVoices::SampleVoices() : voices_(kVoiceCount) {}

VoiceHandle SampleVoices::handleOf(int index, std::uint32_t generation) {
  return generation << kVoiceIndexBits | std::uint32_t(index);
}

// Returns the first inactive voice. When none is free it returns the active one with the lowest
// start serial, which is the one started longest ago; fading voices are still active and can be
// taken this way.
int SampleVoices::freeVoice() const {
  int oldest = 0;
  for (int i = 0; i < kVoiceCount; ++i) {
    if (!voices_[std::size_t(i)].active) return i;
    if (voices_[std::size_t(i)].startSerial < voices_[std::size_t(oldest)].startSerial) oldest = i;
  }
  return oldest;
}

VoiceHandle SampleVoices::start(const std::int16_t* sample, std::uint32_t length,
                                std::uint32_t rateHz, std::int32_t volume) {
  if (!sample || length == 0 || rateHz == 0) return kNoVoice;
  const int index = freeVoice();
  Voice& v = voices_[std::size_t(index)];
  v.sample = sample;
  v.length = length;
  v.position = 0;
  // The step is rateHz / 44100 in 32.32 fixed point: a 22050 Hz sample steps 0x80000000, half a
  // sample per output frame.
  v.step = (std::uint64_t(rateHz) << 32) / kStreamRate;
  v.gain = volumeGain(volume) * kSampleScale;
  // Generation 0 is never used, so no handle equals kNoVoice.
  v.generation = (v.generation + 1) & (0xFFFFFFFFu >> kVoiceIndexBits);
  if (v.generation == 0) v.generation = 1;
  // The serial rises with every start, which orders voices for freeVoice.
  v.startSerial = ++serial_;
  v.release = 0;
  v.active = true;
  return handleOf(index, v.generation);
}

bool SampleVoices::isPlaying(VoiceHandle handle) const {
  if (handle == kNoVoice) return false;
  const Voice& v = voices_[handle & kVoiceIndexMask];
  // A fading voice reports not playing, so stop acts only once per handle.
  return v.active && v.release == 0 && v.generation == handle >> kVoiceIndexBits;
}

void SampleVoices::stop(VoiceHandle handle) {
  if (isPlaying(handle)) voices_[handle & kVoiceIndexMask].release = kReleaseSamples;
}

void SampleVoices::stopAll() {
  // No fade here; the voices are cut at once.
  for (Voice& v : voices_) v.active = false;
}

int SampleVoices::activeCount() const {
  int count = 0;
  for (const Voice& v : voices_) count += v.active && v.release == 0 ? 1 : 0;
  return count;
}

void SampleVoices::mixInto(float* stereo, int frames) {
  for (Voice& v : voices_) {
    if (!v.active) continue;
    const bool releasing = v.release > 0;
    for (int i = 0; i < frames; ++i) {
      const std::uint64_t index = v.position >> 32;
      if (index >= v.length) {
        v.active = false;
        break;
      }
      const float frac = float(v.position & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
      const float s0 = float(v.sample[index]);
      // Past the last sample, interpolation runs toward 0.
      const float s1 = index + 1 < v.length ? float(v.sample[index + 1]) : 0.0f;
      float out = (s0 + (s1 - s0) * frac) * v.gain;
      if (releasing) {
        // The fade counts down from kReleaseSamples and ends the voice when it reaches 0, so 255
        // faded frames are mixed.
        if (--v.release == 0) {
          v.active = false;
          break;
        }
        out *= float(v.release) * kReleaseStep;
      }
      // The mono sample goes equally to both channels.
      stereo[2 * i] += out;
      stereo[2 * i + 1] += out;
      v.position += v.step;
    }
  }
}
