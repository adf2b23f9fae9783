// Little-endian output of the toolkit's compilers: bytes, 16-bit numbers and zero-ended texts.
#pragma once

#include <string>
#include <vector>

struct ByteWriter {
  std::vector<unsigned char> bytes;

  void u8(int v) { bytes.push_back(static_cast<unsigned char>(v)); }
  void i16(int v) { u8(v & 0xff), u8((v >> 8) & 0xff); }
  void string(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    u8(0);
  }
};
