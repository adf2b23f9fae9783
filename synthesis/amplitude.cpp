// Amplitude modules.
#include "synthesis/amplitude.h"

#include <cmath>

#include "synthesis/envelope.h"
#include "synthesis/signal_pair.h"

void normalise(float* samples, int length) {
  float peak = 0;
  for (int i = 0; i < length; ++i) peak = std::fmax(peak, std::fabs(samples[i]));
  // A silent buffer has no peak to scale to; dividing by 0 would fill it with NaN.
  if (peak == 0) return;
  for (int i = 0; i < length; ++i) samples[i] /= peak;
}

void applyAmplitude(const Envelope& level, float* samples, int length) {
  for (int i = 0; i < length; ++i) samples[i] *= level.value(float(i) / float(kSynthSampleRate));
}
