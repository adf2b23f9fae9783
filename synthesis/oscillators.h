// Oscillators: sine, square, sample-and-hold noise and sawtooth, each following a frequency
// envelope (Hz) sample by sample with a 32-bit float phase starting at 0.
#pragma once

struct Envelope;

// In the order of the module codes (code / 2).
enum class Waveform { kSine = 0, kSquare = 1, kNoise = 2, kSawtooth = 3 };

// Writes `length` samples. Noise draws from a private generator seeded with 0 on every call,
// so the same envelope always gives the same noise; its frequency is the rate of new values.
void renderOscillator(Waveform waveform, const Envelope& frequency, float* out, int length);
