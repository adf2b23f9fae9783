// Little-endian file bytes written by hand in tests, vectors given as x y z and stored z y x
// as the scene files store them.
#pragma once

#include <string>

struct Bytes {
  std::string s;
  Bytes& u8(int v) {
    s += char(v & 0xff);
    return *this;
  }
  Bytes& u16(int v) { return u8(v).u8(v >> 8); }
  Bytes& vec(int x, int y, int z) { return u16(z).u16(y).u16(x); }
  Bytes& str(const std::string& text) {
    s += text;
    return u8(0);
  }
  Bytes& add(const Bytes& more) {
    s += more.s;
    return *this;
  }
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(s.data()); }
};
