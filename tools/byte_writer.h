// The compilers' output: little-endian numbers, zero-ended strings and CR LF-ended text lines.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct ByteWriter {
  std::vector<unsigned char> bytes;

  void u8(int v) { bytes.push_back(static_cast<unsigned char>(v)); }
  // 16 bits, signed or not: the low byte first.
  void u16(int v) { u8(v & 0xff), u8((v >> 8) & 0xff); }
  void i16(int v) { u16(v); }
  void i32(std::int32_t v) { u32(std::uint32_t(v)); }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(int(v >> (8 * i) & 0xff));
  }
  void f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    u32(bits);
  }
  void f64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) u8(int(bits >> (8 * i) & 0xff));
  }
  // Three 16-bit numbers x y z, stored in the order z, y, x.
  void zyx(const int* xyz) { i16(xyz[2]), i16(xyz[1]), i16(xyz[0]); }
  void string(const std::string& s) {
    append(s);
    u8(0);
  }
  void line(const std::string& s) {
    append(s);
    u8('\r'), u8('\n');
  }
  template <typename Bytes>
  void append(const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
  }
};
