// Resonant filters. Coefficients are recomputed per sample from the envelopes; when both
// envelopes are constant they are computed once, which gives the same values far faster.
// NaN values count as invalid, like values out of range.
#include "synthesis/filters.h"

#include <cmath>

#include "core/report.h"
#include "synthesis/envelope.h"
#include "synthesis/signal_pair.h"

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kMaxCutoff = float(kSynthSampleRate) * 0.25f;

float sampleTime(int i) { return float(i) / float(kSynthSampleRate); }

struct LowPassCoefficients {
  float k, r2;
};

LowPassCoefficients lowPassCoefficients(float fc, float q) {
  if (!(fc >= 0 && fc <= kMaxCutoff && q >= 0)) reportError("lowpass with invalid values");
  const float w = fc * kTwoPi / float(kSynthSampleRate);
  const float r = 1.0f - w / (w + 2.0f * q + 1.0f / (w + 1.0f) - 2.0f);
  const float r2 = r * r;
  const float k = float(double(r2 + 1.0f) - double(2.0f * r) * std::cos(double(w)));
  return {k, r2};
}

struct BandPassCoefficients {
  float g, a1, a2;
};

BandPassCoefficients bandPassCoefficients(float fc, float r) {
  if (!(r >= 0 && r < 1 && fc >= 0)) reportError("bandpass with invalid values");
  const float c = float(std::cos(double(fc * kTwoPi / float(kSynthSampleRate))));
  // The radicand is (1 - r)^2 or more; rounding near r = 1 must not make it negative.
  const float g = (1.0f - r) * std::sqrt(std::fmax(0.0f, (r - 4.0f * c * c + 2.0f) * r + 1.0f));
  return {g, 2.0f * r * c, r * r};
}
}  // namespace

void lowPass(const Envelope& cutoff, const Envelope& resonance, float* samples, int length) {
  float y = 0, v = 0;
  const bool fixed = cutoff.isConstant && resonance.isConstant;
  LowPassCoefficients c{0, 0};
  if (fixed && length > 0) c = lowPassCoefficients(cutoff.constant, resonance.constant);
  for (int i = 0; i < length; ++i) {
    if (!fixed) {
      const float t = sampleTime(i);
      c = lowPassCoefficients(cutoff.value(t), resonance.value(t));
    }
    const float d = (samples[i] - y) * c.k + v;
    y = y + d;
    samples[i] = y;
    v = c.r2 * d;
  }
}

void bandPass(const Envelope& centre, const Envelope& radius, float* samples, int length) {
  float y1 = 0, y2 = 0;
  const bool fixed = centre.isConstant && radius.isConstant;
  BandPassCoefficients c{0, 0, 0};
  if (fixed && length > 0) c = bandPassCoefficients(centre.constant, radius.constant);
  for (int i = 0; i < length; ++i) {
    if (!fixed) {
      const float t = sampleTime(i);
      c = bandPassCoefficients(centre.value(t), radius.value(t));
    }
    const float y = c.g * samples[i] + c.a1 * y1 - c.a2 * y2;
    samples[i] = y;
    y2 = y1;
    y1 = y;
  }
}
