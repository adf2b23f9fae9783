/*
 * Builds the inputs the music tests share. Song and phoneme sources are read from the source tree
 * and compiled, then packed into an archive image that is opened with Pak_openImage. RecordingMidi
 * turns each General MIDI message into a line of text. Its log and loaded lists are static, so
 * every instance writes to the same lists. Tests therefore call install, or clear the log, right
 * before the calls they check.
 */
#include "music_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "pak/pak.h"
#include "tools/phoneme_source.h"
#include "tools/song_compiler.h"

namespace {
std::string readSource(const std::string& relative) {
  const std::string path = std::string(GDE_SOURCE_ROOT) + "/" + relative;
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes v little-endian: byte i gets bits 8i to 8i+7, so 0x01020304 is stored as 04 03 02 01. It
// needs at + 4 <= out.size().
void put32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
}
}  // namespace

std::vector<unsigned char> compileSong(const std::string& source) {
  const SongCompileResult result = compileSongSource(source, "song.txt");
  EXPECT_TRUE(result.errors.empty()) << (result.errors.empty() ? "" : result.errors[0]);
  return result.bytes;
}

// The song is compiled once, on the first call, and every later caller shares it.
const std::vector<unsigned char>& starterSongBytes() {
  static const std::vector<unsigned char> bytes = compileSong(readSource("data/test.sim.txt"));
  return bytes;
}

// The image is a count byte and a second byte left at 0, then one row per entry, then the data.
// Since the count is one byte, at most 255 entries fit. The phoneme table is compiled once and
// always appended as the last entry.
void openTestArchive(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& extra) {
  static const std::vector<unsigned char> table =
      compilePhonemeSource(readSource("data/data/speak.dat.txt"), "speak.dat.txt").bytes;
  std::vector<std::pair<std::string, std::vector<unsigned char>>> entries = extra;
  entries.push_back({"data\\speak.dat", table});
  // The whole directory is sized before any data is appended. Because the vector starts zeroed,
  // the bytes of a name row after the name stay 0.
  std::vector<unsigned char> image(2 + kPakDirectoryRowSize * entries.size());
  image[0] = static_cast<unsigned char>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t row = 2 + kPakDirectoryRowSize * i;
    // The name is copied without its terminator, so it must fit in kPakNameSize bytes.
    std::memcpy(&image[row], entries[i].first.c_str(), entries[i].first.size());
    // The offset is the image size before this entry's data is appended. For example, entry 0
    // starts right after the directory, at 2 + kPakDirectoryRowSize × count.
    put32(image, row + kPakNameSize, std::uint32_t(image.size()));
    put32(image, row + kPakNameSize + 4, std::uint32_t(entries[i].second.size()));
    image.insert(image.end(), entries[i].second.begin(), entries[i].second.end());
  }
  Pak_openImage(image.data(), image.size());
}

std::vector<std::string> RecordingMidi::log;
std::vector<ChannelProgram> RecordingMidi::loaded;

void RecordingMidi::programChange(int channel, int program) {
  log.push_back("program " + std::to_string(channel) + " " + std::to_string(program));
}
void RecordingMidi::noteOn(int channel, int note, int velocity) {
  log.push_back("on " + std::to_string(channel) + " " + std::to_string(note) + " " +
                std::to_string(velocity));
}
void RecordingMidi::noteOff(int channel, int note) {
  log.push_back("off " + std::to_string(channel) + " " + std::to_string(note));
}
// Writes silence into all 2 × frames interleaved floats.
void RecordingMidi::render(float* stereo, int frames) {
  std::fill(stereo, stereo + 2 * frames, 0.0f);
}

void RecordingMidi::install() {
  log.clear();
  loaded.clear();
  setGeneralMidiFactory([]() -> std::unique_ptr<GeneralMidiSynth> {
    return std::make_unique<RecordingMidi>();
  });
}

// rfind at position 0 works as a starts-with test, so every line beginning with "program" is
// dropped.
std::vector<std::string> RecordingMidi::notes() {
  std::vector<std::string> out;
  for (const std::string& s : log)
    if (s.rfind("program", 0) != 0) out.push_back(s);
  return out;
}
