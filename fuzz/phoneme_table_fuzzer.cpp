// Fuzzes the phoneme table loader, and renders a short phrase over every table it accepts.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/byte_reader.h"
#include "fatal_as_exception.h"
#include "speech/speech.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runRejectingFatal([&] {
    const PhonemeSet set(data, size, "fuzz.dat");
    // Every letter of the table in one word, sung for two beats.
    std::vector<unsigned char> block{1};
    for (int i = 0; i < set.phonemeCount() && i < 100; ++i)
      if (set.phoneme(i).letter) block.push_back(std::uint8_t(set.phoneme(i).letter));
    block.push_back(0);
    block.push_back(60);
    block.push_back(16);
    ByteReader reader(block.data(), block.size(), "fuzz.sim");
    SpeechPhrase phrase(&set);
    phrase.parse(reader, 600);
    phrase.render();
  });
  return 0;
}
