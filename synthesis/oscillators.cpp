// Oscillators. The phase is a 32-bit float like the frequency, so long notes drift exactly as
// the recipes were tuned with. fmod(x, 1) is computed as x - trunc(x), which is exact in float.
#include "synthesis/oscillators.h"

#include <cmath>
#include <cstdlib>

#include "core/crt_random.h"
#include "synthesis/envelope.h"
#include "synthesis/signal_pair.h"

namespace {
constexpr float kTwoPi = 6.2831855f;
// abs(next()) % 32768 lies in 0 to 32767, so scaling by this and subtracting 1 gives -1 up to just
// under 1.
constexpr float kRandomScale = 6.103515625e-05f;  // 2 / 32768

float sampleTime(int i) { return float(i) / float(kSynthSampleRate); }
float fraction(float x) { return x - std::trunc(x); }

void renderSine(const Envelope& frequency, float* out, int length) {
  float x = 0;
  for (int i = 0; i < length; ++i) {
    out[i] = std::sin(x);
    // The phase in radians grows without wrapping. Sample i's frequency sets the step to sample i
    // + 1, so 441 Hz advances 0.01 of a cycle per sample, a period of 100 samples.
    x = x + frequency.value(sampleTime(i)) / float(kSynthSampleRate) * kTwoPi;
  }
}

void renderSquare(const Envelope& frequency, float* out, int length) {
  float x = 0;
  for (int i = 0; i < length; ++i) {
    // The first half of each cycle is -1 and the second half +1.
    out[i] = fraction(x) < 0.5f ? -1.0f : 1.0f;
    x = x + frequency.value(sampleTime(i)) / float(kSynthSampleRate);
  }
}

void renderSawtooth(const Envelope& frequency, float* out, int length) {
  float x = 0;
  for (int i = 0; i < length; ++i) {
    // The output rises from -1 to just under 1 once per cycle.
    out[i] = 2.0f * fraction(x) - 1.0f;
    x = x + frequency.value(sampleTime(i)) / float(kSynthSampleRate);
  }
}

void renderNoise(const Envelope& rate, float* out, int length) {
  CrtRandom random(0);
  float held = 0;
  // q starts at 1, so the first sample already draws. It gains rate / 44100 per sample, and each
  // time it reaches 1 a new value is held, so 11025 Hz changes every 4 samples.
  float q = 1;
  for (int i = 0; i < length; ++i) {
    if (q >= 1) {
      held = float(std::abs(random.next()) % 32768) * kRandomScale - 1.0f;
      q = q - 1;
    }
    out[i] = held;
    q = q + rate.value(sampleTime(i)) / float(kSynthSampleRate);
  }
}
}  // namespace

void renderOscillator(Waveform waveform, const Envelope& frequency, float* out, int length) {
  switch (waveform) {
    case Waveform::kSine: return renderSine(frequency, out, length);
    case Waveform::kSquare: return renderSquare(frequency, out, length);
    case Waveform::kNoise: return renderNoise(frequency, out, length);
    case Waveform::kSawtooth: return renderSawtooth(frequency, out, length);
  }
}
