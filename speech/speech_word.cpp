// Rendering one sung word by band resynthesis. Each phoneme gets a fixed part of its minimum
// duration plus a weighted share of the rest (scaled down to fit the word); within a phoneme the frames are interpolated
// over the first 80 % and the last 20 % cross-fade into the following phoneme's first frame.
// Every band reads the shared carrier at its own speed, weighted by the exponential of its
// level; the lowest third of the bands follows the sung pitch.
#include "speech/speech_phrase.h"

#include <algorithm>
#include <cstdint>

#include "core/report.h"
#include "music/signal_pair.h"

namespace {
constexpr float kVoicedStep = 0.004166667f;  // 1/240 per Hz of pitch
constexpr float kOutputScale = 3.0518509e-05f;
constexpr std::uint32_t kTableMask = kNoiseTableSize - 1;
constexpr int kMaxBands = 128;

// Levels interpolated past a phoneme's end (or over a vanishing duration) can leave the
// table's range; they are held at its ends.
int expIndex(float level) {
  if (!(level > 0)) return 0;
  return level >= float(kExpTableSize - 1) ? kExpTableSize - 1 : int(level);
}

std::uint32_t carrierIndex(float position) {
  // Phases only grow; a position past 2^62 is far beyond any phrase's length.
  if (!(position < 4.0e18f)) return 0;
  return std::uint32_t(std::int64_t(position)) & kTableMask;
}

struct BandWork {
  float current[kMaxBands];
  float next[kMaxBands];
};

float phonemeSample(const PhonemeSet& set, const Phoneme& cur, const Phoneme& next,
                    float voicedPhase, float noisePhase, float pos, BandWork& work) {
  float a = 1.0f, blend = 0.0f;
  if (pos < 0.8f)
    a = pos * 1.25f;
  else
    blend = (pos - 1.0f + 0.2f) * 5.0f;
  cur.frameAt(a, work.current);
  next.frameAt(0.0f, work.next);
  const int bands = set.bandCount();
  const int voicedBands = bands / 3;
  const float* scale = set.bandScale().data();
  const float* carrier = set.noiseTable();
  const float* gain = set.expTable();
  float sum = 0;
  for (int k = 0; k < bands; ++k) {
    const float level = work.next[k] * blend + work.current[k] * (1.0f - blend);
    const float phase = k < voicedBands ? voicedPhase : noisePhase;
    sum += gain[expIndex(level)] * carrier[carrierIndex(scale[k] * phase)];
  }
  return sum * kOutputScale;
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
  BandWork work;
  int j = 0;
  float start = 0, end = dur[0];
  for (std::uint32_t s = 0; s < sampleCount; ++s) {
    const float t = float(s) * kSecondsPerSample;
    const float pos = (t - start) / dur[j];
    out[s] = phonemeSample(set, *cur[j], *next[j], word.voicedPhase, word.noisePhase, pos, work);
    word.voicedPhase = word.voicedPhase + word.frequency * kVoicedStep;
    word.noisePhase = word.noisePhase + 1.0f;
    if (t >= end && j < n - 1) {
      ++j;
      start = end;
      end = end + dur[j];
    }
  }
}
