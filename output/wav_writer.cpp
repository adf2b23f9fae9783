// WAV output. Every write is checked, closing included: a full disk must not leave a file whose
// header promises more samples than it holds.
#include "output/wav_writer.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "output/output_file.h"

namespace {

// Little-endian, low byte first: 436 (0x1B4) is written as B4 01 00 00.
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void put16(std::vector<unsigned char>& out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

void putText(std::vector<unsigned char>& out, const char* text) {
  for (; *text; ++text) out.push_back(static_cast<unsigned char>(*text));
}

// Builds the whole file in memory: the 44-byte header, then each sample as two little-endian
// bytes. For 100 interleaved samples, dataBytes is 200, the RIFF size is 236 and the vector holds
// 244 bytes.
std::vector<unsigned char> wavBytes(const std::vector<std::int16_t>& samples) {
  const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
  std::vector<unsigned char> out;
  out.reserve(44 + dataBytes);
  putText(out, "RIFF");
  // The RIFF size counts everything after this field: the 36 remaining header bytes plus the data.
  put32(out, 36 + dataBytes);
  putText(out, "WAVEfmt ");
  put32(out, 16);
  put16(out, 1);          // PCM
  put16(out, 2);          // stereo
  put32(out, 44100);
  put32(out, 44100 * 4);  // bytes per second
  put16(out, 4);          // bytes per frame
  put16(out, 16);
  putText(out, "data");
  put32(out, dataBytes);
  for (std::int16_t s : samples) put16(out, std::uint16_t(s));
  return out;
}

}  // namespace

// Writes the bytes under PendingOutput's temporary path and publishes them under the real name
// only after the write, the flush and the close have all succeeded; any failure, publishing
// included, discards the temporary file and returns its reason.
std::string writeWav(const std::string& path, const std::vector<std::int16_t>& samples) {
  const std::vector<unsigned char> bytes = wavBytes(samples);
  PendingOutput out(path);
  errno = 0;
  std::FILE* f = std::fopen(out.writePath().c_str(), "wb");
  if (!f) return lastSystemError();
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
  std::string reason = written ? "" : lastSystemError();
  // A close error replaces the reason only when writing had succeeded, so the first failure's
  // reason is the one returned.
  if (std::fclose(f) != 0 && written) reason = lastSystemError();
  if (reason.empty()) reason = out.publish();
  if (!reason.empty()) out.discard();
  return reason;
}
