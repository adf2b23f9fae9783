// sing: sings words with a phoneme table into a WAV file (44100 Hz, 16-bit), to audition lyrics
// and phoneme designs. The table is the archive's "data\speak.dat" (a file of that name in the
// working directory takes precedence, as in the player), or the one given with --table, either
// compiled or as its source (*.txt).
//   sing [--table FILE] [--tempo BPM] -o OUTPUT.wav LETTERS:NOTE:EIGHTHS ...
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "core/byte_reader.h"
#include "music/audio_mixer.h"
#include "output/wav_writer.h"
#include "pak/pak.h"
#include "speech/speech.h"
#include "tools/phoneme_source.h"
#include "tools/source_file.h"

namespace {
constexpr const char* kUsage =
    "usage: sing [--table FILE] [--tempo BPM] -o OUTPUT.wav LETTERS:NOTE:EIGHTHS ...\n"
    "  LETTERS: phoneme letters of one word (\"_\" for a pause); NOTE: MIDI note 0 to 127;\n"
    "  EIGHTHS: length in eighths of a beat, 0 to 255; BPM: 1 to 255 (default 140);\n"
    "  FILE: a compiled phoneme table or its source (*.txt); default: the archive's table\n";

int usage(const std::string& why) {
  std::cerr << "sing: " << why << "\n" << kUsage;
  return 2;
}

// Parsed from the right, so the letters are everything before the second-to-last colon and must
// not be empty; "la:60:4" appends 'l', 'a', a terminating 0, then the bytes 60 and 4, and an
// underscore becomes a space.
bool appendWord(const std::string& word, std::vector<unsigned char>& block) {
  const std::size_t a = word.rfind(':');
  if (a == std::string::npos || a == 0) return false;
  const std::size_t b = word.rfind(':', a - 1);
  if (b == std::string::npos || b == 0) return false;
  char* end = nullptr;
  const long note = std::strtol(word.c_str() + b + 1, &end, 10);
  // The note must run exactly up to the last colon, and the eighths must run to the end of the
  // word without being empty.
  if (end != word.c_str() + a || note < 0 || note > 127) return false;
  const long eighths = std::strtol(word.c_str() + a + 1, &end, 10);
  if (*end || a + 1 == word.size() || eighths < 0 || eighths > 255) return false;
  for (std::size_t i = 0; i < b; ++i) block.push_back(word[i] == '_' ? ' ' : word[i]);
  block.push_back(0);
  block.push_back(static_cast<unsigned char>(note));
  block.push_back(static_cast<unsigned char>(eighths));
  return true;
}

// With no path the table comes from the archive; otherwise a name ending in ".txt" is compiled as
// source, and any other file is taken as an already compiled table.
bool loadTable(const std::string& path, std::vector<unsigned char>& table) {
  if (path.empty()) {
    Pak_open();
    return Pak_readAll(kPhonemeFileName, table);
  }
  std::string bytes;
  const std::string unread = readSourceFile(path, bytes);
  if (!unread.empty()) {
    std::cerr << path << ":0: " << unread << "\n";
    return false;
  }
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".txt")) {
    table.assign(bytes.begin(), bytes.end());
    return true;
  }
  const CompileResult result = compilePhonemeSource(bytes, path);
  for (const std::string& e : result.errors) std::cerr << e << "\n";
  // Compile errors end the program here with status 1, so main's "cannot read" message appears
  // only when a table cannot be read at all.
  if (!result.errors.empty()) std::exit(1);
  table = result.bytes;
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  std::string tablePath, output;
  float tempo = 140;
  // block[0] counts the words, and each word's bytes follow it in the order given.
  std::vector<unsigned char> block{0};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") return std::cout << kUsage, 0;
    // An option whose value is missing falls through to appendWord and is refused as a malformed
    // word.
    const bool hasValue = i + 1 < argc;
    if (arg == "-o" && hasValue) {
      output = argv[++i];
    } else if (arg == "--table" && hasValue) {
      tablePath = argv[++i];
    } else if (arg == "--tempo" && hasValue) {
      char* end = nullptr;
      tempo = std::strtof(argv[++i], &end);
      // Written as a negated range test so that NaN is refused too.
      if (*end || !(tempo >= 1 && tempo <= 255)) return usage("tempo must be 1 to 255");
    } else if (!appendWord(arg, block)) {
      return usage("\"" + arg + "\" is not an option or LETTERS:NOTE:EIGHTHS");
    } else if (++block[0] == 255) {
      return usage("at most 254 words");
    }
  }
  if (output.empty() || block[0] == 0) return usage("an output file and at least one word are needed");
  // Refused so that writing the WAV cannot overwrite the table it reads.
  if (!tablePath.empty() && sameFile(output, tablePath))
    return usage("the output " + output + " is the table " + tablePath);
  std::vector<unsigned char> table;
  if (!loadTable(tablePath, table)) {
    std::cerr << "sing: cannot read the phoneme table " << (tablePath.empty() ? kPhonemeFileName : tablePath) << "\n";
    return 1;
  }
  const PhonemeSet set(table.data(), table.size(), tablePath.empty() ? kPhonemeFileName : tablePath);
  // The block is read back as one phrase, count first and then letters, note and eighths for each
  // word, at the tempo given.
  ByteReader reader(block.data(), block.size(), "command line");
  SpeechPhrase phrase(&set);
  phrase.parse(reader, tempo);
  const std::vector<float> sound = phrase.render();
  // The mono render is copied into interleaved left and right samples.
  std::vector<float> stereo(sound.size() * 2);
  for (std::size_t i = 0; i < sound.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = sound[i];
  std::vector<std::int16_t> samples(stereo.size());
  floatToInt16(stereo.data(), samples.data(), stereo.size());
  const std::string failure = writeWav(output, samples);
  if (!failure.empty()) {
    std::cerr << "sing: cannot write " << output << ": " << failure << "\n";
    return 1;
  }
  return 0;
}
