// Equal-tempered pitch of a MIDI note, with the twelfth rounded to single precision.
#include "music/note_frequency.h"

#include <cmath>

float noteFrequency(int note) {
  return float(440.0 * std::exp(std::log(2.0) * double(float(note - 69) * 0.083333336f)));
}
