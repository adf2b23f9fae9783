// The two float sample buffers a synthesized instrument's module chain works on.
// Oscillators create a buffer the first time they write into it; each buffer keeps its own
// length, so a chain that gives A and B different durations stays inside both.
#pragma once

#include <vector>

constexpr int kSynthSampleRate = 44100;
// 1/44100 rounded to single precision: the time step of one sample.
constexpr float kSecondsPerSample = 2.2675737e-05f;

enum SignalBuffer { kBufferA = 0, kBufferB = 1 };

struct SignalPair {
  std::vector<float> buffers[2];
  bool created[2] = {false, false};

  int length(int buffer) const { return int(buffers[buffer].size()); }
  // Duration of a buffer in seconds, as the envelopes of the modules working on it see it.
  float duration(int buffer) const { return float(length(buffer)) / float(kSynthSampleRate); }
};
