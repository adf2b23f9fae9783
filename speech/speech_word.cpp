// Rendering one sung word by band resynthesis. Each phoneme gets a fixed part of its minimum
// duration plus a weighted share of the rest (scaled down to fit the word); within a phoneme the frames are interpolated
// over the first 80 % and the last 20 % cross-fade into the following phoneme's first frame.
// Every band reads the shared carrier at its own speed, weighted by the exponential of its
// level; the lowest third of the bands follows the sung pitch.
#include "speech/speech_phrase.h"

#include <algorithm>
#include <cstdint>

#include "core/report.h"
#include "synthesis/signal_pair.h"

namespace {
constexpr float kVoicedStep = 0.004166667f;  // 1/240 per Hz of pitch
constexpr float kOutputScale = 3.0518509e-05f;
constexpr std::uint32_t kTableMask = kNoiseTableSize - 1;

// Levels interpolated past a phoneme's end (or over a vanishing duration) can leave the
// table's range; they are held at its ends. Written without branches, so that whole frames
// convert at once.
std::int32_t expIndex(float level) {
  return std::int32_t(level > 0 ? std::min(level, float(kExpTableSize - 1)) : 0.0f);
}

std::uint32_t carrierIndex(float position) {
  // Phases only grow; a position past 2^62 is far beyond any phrase's length.
  if (!(position < 4.0e18f)) return 0;
  return std::uint32_t(std::int64_t(position)) & kTableMask;
}

// The word is rendered in blocks of samples. For each sample of a block the levels of all its
// bands are worked out first, as gain table indices; then the bands are added to every sample of
// the block one band after another. The sums are the same, in the same order, as adding a
// sample's bands one by one, but the level arithmetic runs over whole frames at once and
// neighbouring samples do not wait for each other's additions.
constexpr std::uint32_t kBlockSamples = 64;
constexpr int kMaxBands = 128;  // the table stores the band count in a signed byte

struct Block {
  std::int32_t gainIndex[kBlockSamples][kMaxBands];
  float voicedPhase[kBlockSamples];
  float noisePhase[kBlockSamples];
  float sum[kBlockSamples];
};

// The gain table indices of every band at `pos` (0 to 1) through the phoneme `cur`.
void levelsAt(const Phoneme& cur, const Phoneme& next, float pos, int bands, std::int32_t* out) {
  float a = 1.0f, blend = 0.0f;
  if (pos < 0.8f)
    a = pos * 1.25f;
  else
    blend = (pos - 1.0f + 0.2f) * 5.0f;
  const FrameSpan span = cur.spanAt(a);
  const float* target = next.frames[0].data();
  for (int k = 0; k < bands; ++k) {
    const float current = span.hi[k] * span.f + span.lo[k] * (1.0f - span.f);
    out[k] = expIndex(target[k] * blend + current * (1.0f - blend));
  }
}

// Adds bands k and k + 1 (the table has an even number of bands), in that order, to every sample.
void addBandPair(const PhonemeSet& set, int k, Block& b, std::uint32_t count) {
  const int voicedBands = set.bandCount() / 3;
  const float* phases0 = k < voicedBands ? b.voicedPhase : b.noisePhase;
  const float* phases1 = k + 1 < voicedBands ? b.voicedPhase : b.noisePhase;
  const float scale0 = set.bandScale()[std::size_t(k)];
  const float scale1 = set.bandScale()[std::size_t(k + 1)];
  const float* carrier = set.noiseTable();
  const float* gain = set.expTable();
  for (std::uint32_t s = 0; s < count; ++s) {
    const float term0 = gain[b.gainIndex[s][k]] * carrier[carrierIndex(scale0 * phases0[s])];
    const float term1 = gain[b.gainIndex[s][k + 1]] * carrier[carrierIndex(scale1 * phases1[s])];
    b.sum[s] = b.sum[s] + term0 + term1;
  }
}

void renderBlock(const PhonemeSet& set, Block& b, std::uint32_t count, float* out) {
  std::fill(b.sum, b.sum + count, 0.0f);
  for (int k = 0; k < set.bandCount(); k += 2) addBandPair(set, k, b, count);
  for (std::uint32_t s = 0; s < count; ++s) out[s] = b.sum[s] * kOutputScale;
}

const Phoneme& phonemeOf(const PhonemeSet& set, char letter) {
  const Phoneme* p = set.find(letter);
  if (!p) reportError("Phoneme %c unknown", letter);
  return *p;
}
}  // namespace

void renderSpeechWord(const PhonemeSet& set, SpeechWord& word, const Phoneme* nextWordFirst,
                      float* out) {
  const std::uint32_t sampleCount = word.sampleCount();
  const int n = int(std::min<std::size_t>(word.letters.size(), kMaxWordLetters));
  if (n == 0) {
    std::fill(out, out + sampleCount, 0.0f);
    return;
  }
  const Phoneme* cur[kMaxWordLetters];
  const Phoneme* next[kMaxWordLetters];
  float dur[kMaxWordLetters];
  const Phoneme* space = set.find(' ');
  float weightSum = 0, minSum = 0;
  for (int i = 0; i < n; ++i) {
    cur[i] = &phonemeOf(set, word.letters[std::size_t(i)]);
    next[i] = i + 1 < n ? &phonemeOf(set, word.letters[std::size_t(i + 1)]) : nextWordFirst;
    // Only the phrase's very last phoneme fades into silence: every phoneme of the last word
    // doing so would drop to silence and jump back at each of its phoneme boundaries.
    if (!next[i] || next[i]->isStop) next[i] = space;
    weightSum += cur[i]->weight;
    minSum += cur[i]->minDuration;
  }
  const float d = word.duration;
  float total = 0;
  for (int i = 0; i < n; ++i) {
    if (d > 0)
      dur[i] = (1.0f - cur[i]->weight) * cur[i]->minDuration + cur[i]->weight * d / weightSum;
    else
      dur[i] = cur[i]->minDuration * (d / minSum);
    total += dur[i];
  }
  // The fixed parts make the phonemes add up to more than the word. Cut at the word's end, the
  // last phoneme would stop short of its cross-fade into the next word, and the levels would
  // jump there (a click at every word); squeezed to the word's length, it fades as meant.
  if (d > 0 && total > d)
    for (int i = 0; i < n; ++i) dur[i] *= d / total;
  Block block;
  int j = 0;
  float start = 0, end = dur[0];
  for (std::uint32_t first = 0; first < sampleCount; first += kBlockSamples) {
    const std::uint32_t count = std::min(kBlockSamples, sampleCount - first);
    for (std::uint32_t i = 0; i < count; ++i) {
      const float t = float(first + i) * kSecondsPerSample;
      levelsAt(*cur[j], *next[j], (t - start) / dur[j], set.bandCount(), block.gainIndex[i]);
      block.voicedPhase[i] = word.voicedPhase;
      block.noisePhase[i] = word.noisePhase;
      word.voicedPhase = word.voicedPhase + word.frequency * kVoicedStep;
      word.noisePhase = word.noisePhase + 1.0f;
      if (t >= end && j < n - 1) {
        ++j;
        start = end;
        end = end + dur[j];
      }
    }
    renderBlock(set, block, count, out + first);
  }
}
