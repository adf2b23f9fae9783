// Bounds-checked little-endian reader over a loaded file's bytes. Every read past the end
// is fatal with a message naming the file, so no loader ever reads outside its buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/report.h"

class ByteReader {
 public:
  ByteReader(const unsigned char* data, std::size_t size, std::string fileName)
      : data_(data), size_(size), fileName_(std::move(fileName)) {}

  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return size_ - pos_; }
  bool atEnd() const { return pos_ >= size_; }
  const std::string& fileName() const { return fileName_; }
  const unsigned char* current() const { return data_ + pos_; }

  std::uint8_t u8() { return *take(1); }
  std::int8_t i8() { return std::int8_t(u8()); }
  std::uint16_t u16() {
    const unsigned char* p = take(2);
    return std::uint16_t(p[0] | p[1] << 8);
  }
  std::int16_t i16() { return std::int16_t(u16()); }
  std::uint32_t u32() {
    const unsigned char* p = take(4);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
  }
  std::int32_t i32() { return std::int32_t(u32()); }
  float f32() {
    const std::uint32_t bits = u32();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  double f64() {
    const unsigned char* p = take(8);
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  }
  // Bytes up to a zero byte; fatal when the text with its zero byte would exceed maxBytes.
  std::string string(std::size_t maxBytes) {
    std::string s;
    for (char c; (c = char(u8())) != 0;) {
      if (s.size() + 1 >= maxBytes)
        reportError("%s: a name at offset %zu runs past %zu bytes", fileName_.c_str(), pos_, maxBytes);
      s += c;
    }
    return s;
  }
  // Skips n bytes (fatal past the end).
  void skip(std::size_t n) { take(n); }
  // Fatal when bytes are left: for formats whose counts fix their length, a longer file is
  // damaged. `what` ends the message, e.g. "its last key".
  void expectEnd(const char* what) const {
    if (!atEnd())
      reportError("%s has %zu unexpected bytes after %s", fileName_.c_str(), remaining(), what);
  }
  // Returns a pointer to the next n bytes and advances.
  const unsigned char* take(std::size_t n) {
    if (n > size_ - pos_)
      reportError("%s is truncated: %zu bytes needed at offset %zu, %zu left", fileName_.c_str(), n,
                  pos_, size_ - pos_);
    const unsigned char* p = data_ + pos_;
    pos_ += n;
    return p;
  }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::string fileName_;
};
