// Time-varying resonant filters run in place over a buffer: a two-pole low-pass with unity gain
// at 0 Hz and a two-pole band-pass resonator normalised to a constant peak gain. Coefficients
// follow their envelopes per sample; values out of range are fatal at the first such sample.
#pragma once

struct Envelope;

// Cutoff in Hz (0 to 11025), resonance q >= 0 (1 gives a pole radius of about 1 - w).
void lowPass(const Envelope& cutoff, const Envelope& resonance, float* samples, int length);
// Centre in Hz (>= 0), pole radius in [0, 1).
void bandPass(const Envelope& centre, const Envelope& radius, float* samples, int length);
