// The engine's random source: the classic C runtime generator
// (state = state * 214013 + 2531011, result = bits 16..30, 0..32767), so every picture and
// sound is the same on every machine. One shared instance serves particles and bitmaps;
// the synthesizer's noise modules keep private instances.
#pragma once

#include <cstdint>

class CrtRandom {
 public:
  static constexpr int kMax = 32767;

  explicit CrtRandom(std::uint32_t seed = 1) : state_(seed) {}
  void seed(std::uint32_t seed) { state_ = seed; }
  int next() {
    state_ = state_ * 214013u + 2531011u;
    return int((state_ >> 16) & 0x7fff);
  }

 private:
  std::uint32_t state_;
};

// The process-wide instance (the C runtime's rand/srand).
CrtRandom& sharedRandom();
