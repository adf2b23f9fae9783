// Amplitude modules: normalising to a peak of 1 and shaping by an envelope.
#pragma once

struct Envelope;

// Divides every sample by the largest absolute value; a silent buffer stays as it is.
void normalise(float* samples, int length);
// Multiplies sample i by the envelope's value at i / 44100 seconds.
void applyAmplitude(const Envelope& level, float* samples, int length);
