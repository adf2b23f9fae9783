// Equal-tempered pitch of a MIDI note, in single precision throughout with the twelfth rounded
// to single precision, so that a sample's replay rate (this ratio x 44100) comes out as the
// sound output expects: note 48 plays at 22049 Hz, not 22050.
#include "synthesis/note_frequency.h"

#include <cmath>

float noteFrequency(int note) {
  return 440.0f * std::exp(std::log(2.0f) * float(note - 69) * 0.083333336f);
}
