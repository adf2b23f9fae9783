// Phoneme tables of the singing voice: per phoneme a few spectral frames of band levels, the
// looped narrow-band noise carrier the bands are read from, and the level-to-gain table.
// Loaded from "data\speak.dat" once per speech instrument.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "speech/phoneme_format.h"

constexpr int kNoiseTableSize = 131072;
constexpr int kExpTableSize = 82;

// The two stored frames around a point of a phoneme and the weight of the upper one: the levels
// there are hi * f + lo * (1 - f).
struct FrameSpan {
  const float* lo;
  const float* hi;
  float f;
};

struct Phoneme {
  std::vector<std::vector<float>> frames;  // frameCount frames of bandCount levels
  char letter = 0;
  bool isStop = false;
  float weight = 0;       // share of the flexible part of a word's duration
  float minDuration = 0;  // seconds: the fixed part of its duration

  // Interpolated levels at a (0 to 1) over the frames, into `out` (bandCount values).
  void frameAt(float a, float* out) const;
  // The frames frameAt interpolates at a, for callers that blend the levels further.
  FrameSpan spanAt(float a) const;
};

class PhonemeSet {
 public:
  // Loads "data\speak.dat" through the archive.
  PhonemeSet();
  // Builds the tables from the bytes of a phoneme file; `fileName` names it in messages.
  PhonemeSet(const unsigned char* data, std::size_t size, const std::string& fileName);

  // The first phoneme with this letter, or null.
  const Phoneme* find(char letter) const;

  int bandCount() const { return bandCount_; }
  int framesPerPhoneme() const { return framesPerPhoneme_; }
  int phonemeCount() const { return int(phonemes_.size()); }
  const Phoneme& phoneme(int i) const { return phonemes_[std::size_t(i)]; }
  const std::vector<float>& bandFrequencies() const { return bandFrequencies_; }
  const std::vector<float>& bandScale() const { return bandScale_; }
  const float* noiseTable() const { return noiseTable_.data(); }
  const float* expTable() const { return expTable_; }

 private:
  void load(const unsigned char* data, std::size_t size, const std::string& fileName);

  std::vector<Phoneme> phonemes_;
  int bandCount_ = 0;
  int framesPerPhoneme_ = 0;
  std::vector<float> bandFrequencies_;
  std::vector<float> bandScale_;
  std::vector<float> noiseTable_;
  float expTable_[kExpTableSize] = {};
};
