// Phoneme tables: the file's band levels become per-phoneme frames of compressed levels, and
// the shared carrier table is narrow-band noise around 70 Hz made to loop.
#include "speech/phoneme_set.h"

#include <algorithm>
#include <cmath>

#include "core/byte_reader.h"
#include "core/report.h"
#include "pak/pak.h"
#include "synthesis/envelope.h"
#include "synthesis/filters.h"
#include "synthesis/oscillators.h"

namespace {
constexpr float kBandScaleFactor = 0.014247586f;
constexpr int kCarrierPasses = 10;
constexpr float kCarrierCentre = 70.0f;
constexpr float kCarrierRadius = 0.9995f;
constexpr float kCarrierGain = 100.0f;
constexpr float kMaxLevel = 81.1f;
constexpr float kInverseMaxLevel = 0.012330457f;
constexpr float kWeights[4] = {0.4f, 0.65f, 0.85f, 1.0f};

float nibbleLevel(int n) { return 6.1f + 5.0f * float(n); }

void forEachLevel(Phoneme& p, float (*change)(float)) {
  for (auto& frame : p.frames)
    for (float& level : frame) level = change(level);
}

// Letter-specific corrections of the stored levels.
void adjustLetter(Phoneme& p, int bandCount) {
  if (p.letter == 'g') forEachLevel(p, [](float l) { return l * 0.8f; });
  if (p.letter == 'r') forEachLevel(p, [](float l) { return std::min(l * 1.4f, kMaxLevel); });
  if (p.letter != 's') return;
  // The upper half of the bands is softened in pairs; the pair (k, k + 1) may end past the
  // last band when B / 2 is odd, and only the bands that exist are touched.
  const int half = bandCount / 2;
  for (auto& frame : p.frames) {
    for (int k = half; k < bandCount; k += 2) {
      const float divisor = float(k - half) / float(bandCount) + 1.0f;
      frame[std::size_t(k)] /= divisor;
      if (k + 1 < bandCount) frame[std::size_t(k + 1)] /= divisor;
    }
  }
}

// Scales all levels so the largest becomes sqrt(81.1 m): loud phonemes are brought closer.
void compress(Phoneme& p) {
  float m = 0;
  for (const auto& frame : p.frames)
    for (float level : frame) m = std::max(m, level);
  if (m == 0) return;
  const float divisor = std::sqrt(m * kInverseMaxLevel);
  for (auto& frame : p.frames)
    for (float& level : frame) level /= divisor;
}

Phoneme readPhoneme(ByteReader& reader, int bandCount, int frameCount) {
  Phoneme p;
  p.letter = char(reader.u8());
  p.frames.assign(std::size_t(frameCount), std::vector<float>(std::size_t(bandCount)));
  for (auto& frame : p.frames) {
    for (int j = 0; j < bandCount / 2; ++j) {
      const int pair = reader.u8();
      frame[std::size_t(2 * j)] = nibbleLevel(pair & kMaxPhonemeLevel);
      frame[std::size_t(2 * j + 1)] = nibbleLevel(pair >> 4);
    }
  }
  const int attributes = reader.u8();
  p.isStop = (attributes & kPhonemeStopBit) != 0;
  p.weight = kWeights[(attributes >> kPhonemeWeightShift) & 3];
  p.minDuration = float(((attributes >> kPhonemeMinShift) & 15) + 1) * 0.0625f * 0.1f;
  adjustLetter(p, bandCount);
  compress(p);
  return p;
}

// Narrow-band noise around 70 Hz: read at a band's speed it sounds at that band's frequency.
std::vector<float> makeCarrier() {
  std::vector<float> table(kNoiseTableSize);
  renderOscillator(Waveform::kNoise, Envelope::makeConstant(44100.0f), table.data(),
                   kNoiseTableSize);
  const Envelope centre = Envelope::makeConstant(kCarrierCentre);
  const Envelope radius = Envelope::makeConstant(kCarrierRadius);
  for (int pass = 0; pass < kCarrierPasses; ++pass)
    bandPass(centre, radius, table.data(), kNoiseTableSize);
  for (float& v : table) v *= kCarrierGain;
  return table;
}

// Cross-fades the table with itself shifted by half its length, so reading can wrap around:
// the weight of the unshifted table rises from 0 to 1 over the first half and falls back to 0
// over the second, which makes both the middle and the wrap seamless. (A second-half weight of
// 1 - i / 65536, falling from 0 to -1, would leave jumps there that click in every band.)
void makeLoop(std::vector<float>& table) {
  const std::vector<float> copy = table;
  const int half = kNoiseTableSize / 2;
  for (int i = 0; i < kNoiseTableSize; ++i) {
    const float w = i < half ? float(i) * 1.5259022e-05f : 2.0f - float(i) * 1.52587890625e-05f;
    const float shifted = copy[std::size_t((i - half + kNoiseTableSize) % kNoiseTableSize)];
    table[std::size_t(i)] = (1.0f - w) * shifted + w * copy[std::size_t(i)];
  }
}
}  // namespace

FrameSpan Phoneme::spanAt(float a) const {
  if (a <= 0) return {frames[0].data(), frames[0].data(), 0.0f};
  const int last = int(frames.size()) - 1;
  int i0 = 0;
  for (int i = 1; i <= last - 1; ++i)
    if (float(i) / float(last) <= a) i0 = i;
  // The fraction of last * a, as fmod(last * a, 1) gives it (exactly, and NaN for infinity),
  // without the library call: this runs for every sample the voice sings.
  const float x = float(last) * a;
  return {frames[std::size_t(i0)].data(), frames[std::size_t(std::min(i0 + 1, last))].data(),
          x - std::trunc(x)};
}

void Phoneme::frameAt(float a, float* out) const {
  const FrameSpan span = spanAt(a);
  for (std::size_t k = 0; k < frames[0].size(); ++k)
    out[k] = span.hi[k] * span.f + span.lo[k] * (1.0f - span.f);
}

PhonemeSet::PhonemeSet() {
  std::vector<unsigned char> bytes;
  if (!Pak_readAll(kPhonemeFileName, bytes)) reportError("%s not found", kPhonemeFileName);
  load(bytes.data(), bytes.size(), kPhonemeFileName);
}

PhonemeSet::PhonemeSet(const unsigned char* data, std::size_t size, const std::string& fileName) {
  load(data, size, fileName);
}

void PhonemeSet::load(const unsigned char* data, std::size_t size, const std::string& fileName) {
  ByteReader reader(data, size, fileName);
  const int phonemeCount = reader.i8();
  bandCount_ = reader.i8();
  framesPerPhoneme_ = reader.u8();
  if (phonemeCount <= 0 || bandCount_ < 2 || bandCount_ % 2 != 0 || framesPerPhoneme_ < 1)
    reportError("%s: bad table sizes (%d phonemes, %d bands, %d frames)", fileName.c_str(),
                phonemeCount, bandCount_, framesPerPhoneme_);
  for (int k = 0; k < bandCount_; ++k) {
    bandFrequencies_.push_back(float(reader.u16()));
    bandScale_.push_back(bandFrequencies_.back() * kBandScaleFactor);
  }
  for (int i = 0; i < phonemeCount; ++i)
    phonemes_.push_back(readPhoneme(reader, bandCount_, framesPerPhoneme_));
  reader.expectEnd("its last phoneme");
  if (!find(' ')) reportError("%s has no space phoneme", fileName.c_str());
  noiseTable_ = makeCarrier();
  makeLoop(noiseTable_);
  for (int i = 0; i < kExpTableSize; ++i) expTable_[i] = std::exp(float(i) * 0.125f);
}

const Phoneme* PhonemeSet::find(char letter) const {
  for (const Phoneme& p : phonemes_)
    if (p.letter == letter) return &p;
  return nullptr;
}
