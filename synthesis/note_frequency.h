// Equal-tempered pitch of a MIDI note.
#pragma once

// 440 Hz x 2^((n - 69) / 12): note 69 is 440 Hz, note 60 is 261.6256 Hz.
float noteFrequency(int note);
