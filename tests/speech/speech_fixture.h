// Shared helpers of the speech tests: the starter phoneme table compiled from its source,
// phrase blocks built in memory, and band energies of rendered sound.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/byte_reader.h"
#include "speech/speech.h"

// The production's phoneme table, compiled from data/data/speak.dat.txt.
const std::vector<unsigned char>& starterTableBytes();
// One set over the starter table, built once for all tests.
const PhonemeSet& starterSet();

struct PhraseWord {
  std::string letters;
  int note;
  int eighths;
};
std::vector<unsigned char> phraseBlock(const std::vector<PhraseWord>& words);

// Mean power of `samples` between lo and hi Hz.
double bandPower(const std::vector<float>& samples, double lo, double hi);
