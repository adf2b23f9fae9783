// sing: renders sung words with a phoneme table into raw 16-bit mono samples at 44100 Hz, to
// audition lyrics and phoneme designs (play or convert with sox).
//   sing TABLE -o OUTPUT.raw [--tempo BPM] LETTERS:NOTE:EIGHTHS ...
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/byte_reader.h"
#include "speech/speech.h"

namespace {
int usage() {
  std::fprintf(stderr, "usage: sing TABLE -o OUTPUT.raw [--tempo BPM] LETTERS:NOTE:EIGHTHS ...\n");
  return 1;
}

bool appendWord(const std::string& word, std::vector<unsigned char>& block) {
  const std::size_t a = word.rfind(':');
  if (a == std::string::npos || a == 0) return false;
  const std::size_t b = word.rfind(':', a - 1);
  if (b == std::string::npos) return false;
  const int note = std::atoi(word.substr(b + 1, a - b - 1).c_str());
  const int eighths = std::atoi(word.substr(a + 1).c_str());
  if (note < 0 || note > 127 || eighths < 0 || eighths > 255) return false;
  block.insert(block.end(), word.begin(), word.begin() + long(b));
  block.push_back(0);
  block.push_back(static_cast<unsigned char>(note));
  block.push_back(static_cast<unsigned char>(eighths));
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::string(argv[2]) != "-o") return usage();
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s:0: cannot open\n", argv[1]);
    return 1;
  }
  const std::vector<unsigned char> table((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  float tempo = 140;
  std::vector<unsigned char> block{0};
  for (int i = 4; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--tempo" && i + 1 < argc) {
      tempo = float(std::atof(argv[++i]));
      continue;
    }
    if (!appendWord(arg, block) || block[0] == 255) return usage();
    ++block[0];
  }
  const PhonemeSet set(table.data(), table.size(), argv[1]);
  ByteReader reader(block.data(), block.size(), "command line");
  SpeechPhrase phrase(&set);
  phrase.parse(reader, tempo);
  std::vector<short> samples;
  for (float v : phrase.render())
    samples.push_back(short((v < -1 ? -1 : v > 1 ? 1 : v) * 32767.0f));
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * 2));
  if (!out) {
    std::fprintf(stderr, "%s:0: cannot write\n", argv[3]);
    return 1;
  }
  return 0;
}
