// WAV output.
#include "capture/wav_writer.h"

#include <fstream>

namespace {

// Writes the value with its lowest byte first, as RIFF requires.
void put32(std::ofstream& out, std::uint32_t v) {
  const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  out.write(b, 4);
}

void put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {char(v), char(v >> 8)};
  out.write(b, 2);
}

}  // namespace

// Writes a 44-byte header for 44100 Hz 16-bit stereo, so samples are read as interleaved pairs.
// For one second, 88200 samples give dataBytes 176400 and a RIFF size of 176436.
bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples) {
  std::ofstream out(path, std::ios::binary);
  const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
  out.write("RIFF", 4);
  put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);                // PCM
  put16(out, 2);                // stereo
  put32(out, 44100);
  put32(out, 44100 * 4);        // bytes per second
  put16(out, 4);                // bytes per frame
  put16(out, 16);
  out.write("data", 4);
  put32(out, dataBytes);
  // The cast keeps each sample's two's-complement bits unchanged.
  for (std::int16_t s : samples) put16(out, std::uint16_t(s));
  // The result is false if the file failed to open or any write failed.
  return bool(out);
}
