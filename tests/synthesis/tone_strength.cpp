// One DFT bin at an arbitrary frequency: enough to find a pitch among candidates.
#include <cmath>

#include "chain_bytes.h"

double toneStrength(const float* samples, int length, double frequency) {
  double re = 0, im = 0;
  const double step = 2.0 * M_PI * frequency / 44100.0;
  for (int i = 0; i < length; ++i) {
    re += samples[i] * std::cos(step * i);
    im += samples[i] * std::sin(step * i);
  }
  return std::sqrt(re * re + im * im) / (length > 0 ? length : 1);
}
