// Sung phrases: words of phoneme letters, each on one pitch for a number of eighths of a beat,
// rendered by band resynthesis into one float sample at 44100 Hz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "speech/phoneme_set.h"

class ByteReader;

constexpr int kMaxWordLetters = 127;

struct SpeechWord {
  float duration = 1.0f;  // seconds
  float frequency = 0;    // Hz
  std::string letters;
  float voicedPhase = 0;  // read position driver of the pitch-following bands
  float noisePhase = 0;   // read position driver of the fixed bands

  // Sample count of the word: duration x 44100, truncated.
  std::uint32_t sampleCount() const;
};

class SpeechPhrase {
 public:
  // With no set, the phrase loads the phoneme tables and owns them (the first phrase of an
  // instrument); later phrases are given the first phrase's set.
  explicit SpeechPhrase(const PhonemeSet* sharedSet = nullptr);

  // Reads a phrase block (word count, then per word: letters, zero, note, length in eighths of
  // a beat) at `tempo` beats per minute; returns the block's size in bytes.
  std::size_t parse(ByteReader& reader, float tempo);

  // Renders the whole phrase: sampleCount() samples.
  std::vector<float> render();

  const PhonemeSet& set() const { return *set_; }
  bool ownsSet() const { return ownedSet_ != nullptr; }
  const std::vector<SpeechWord>& words() const { return words_; }
  float tempo() const { return tempo_; }
  std::uint32_t sampleCount() const;

 private:
  std::unique_ptr<PhonemeSet> ownedSet_;
  const PhonemeSet* set_;
  std::vector<SpeechWord> words_;
  float tempo_ = 0;
};

// Renders one word into `out` (word.sampleCount() samples), advancing the word's phases.
// `nextWordFirst` is the first phoneme of the following word, or null for the last word.
void renderSpeechWord(const PhonemeSet& set, SpeechWord& word, const Phoneme* nextWordFirst,
                      float* out);
