// Builds module-chain and envelope records byte by byte for the tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/byte_reader.h"

struct ChainBytes {
  std::vector<unsigned char> bytes;

  ChainBytes& u8(int v) {
    bytes.push_back(static_cast<unsigned char>(v));
    return *this;
  }
  ChainBytes& f32(float v) {
    unsigned char b[4];
    std::memcpy(b, &v, 4);
    bytes.insert(bytes.end(), b, b + 4);
    return *this;
  }
  ChainBytes& constant(float v) { return u8(0).f32(v); }
  ChainBytes& segments(std::initializer_list<float> tl) {
    u8(1);
    for (float v : tl) f32(v);
    return *this;
  }
  ByteReader reader(const char* name = "test.sim") const {
    return ByteReader(bytes.data(), bytes.size(), name);
  }
};

// Strength of `frequency` in `samples` (one DFT bin at any frequency).
double toneStrength(const float* samples, int length, double frequency);
