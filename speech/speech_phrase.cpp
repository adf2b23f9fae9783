// Sung phrases: parsing the phrase blocks, and rendering the words one after another with
// their carriers running on from word to word.
#include "speech/speech_phrase.h"

#include <algorithm>

#include "core/byte_reader.h"
#include "core/report.h"
#include "synthesis/note_frequency.h"
#include "synthesis/signal_pair.h"

namespace {
// Longest phrase (and so longest word) a phrase block may ask for: ten minutes. Without a
// limit on the whole phrase, 255 long words at a slow tempo add up to more samples than the
// 32-bit sample count holds.
constexpr float kMaxPhraseSeconds = 600.0f;
constexpr std::uint32_t kMaxPhraseSamples = std::uint32_t(kMaxPhraseSeconds) * kSynthSampleRate;

// A phrase starts at the full level of its first phoneme, which would click; both ends get a
// short linear fade.
constexpr std::size_t kEdgeFade = 176;  // 4 ms

void fadeEdges(std::vector<float>& samples) {
  const std::size_t n = std::min(kEdgeFade, samples.size() / 2);
  for (std::size_t i = 0; i < n; ++i) {
    const float gain = float(i) / float(kEdgeFade);
    samples[i] *= gain;
    samples[samples.size() - 1 - i] *= gain;
  }
}

std::string readLetters(ByteReader& reader) {
  std::string letters;
  for (int c = reader.u8(); c != 0; c = reader.u8()) {
    if (letters.size() == kMaxWordLetters)
      reportError("%s: word longer than %d letters at offset %zu", reader.fileName().c_str(),
                  kMaxWordLetters, reader.position() - 1);
    letters.push_back(char(c));
  }
  return letters;
}
}  // namespace

std::uint32_t SpeechWord::sampleCount() const {
  return std::uint32_t(duration * float(kSynthSampleRate));
}

SpeechPhrase::SpeechPhrase(const PhonemeSet* sharedSet) : set_(sharedSet) {
  if (set_) return;
  ownedSet_ = std::make_unique<PhonemeSet>();
  set_ = ownedSet_.get();
}

std::size_t SpeechPhrase::parse(ByteReader& reader, float tempo) {
  const std::size_t start = reader.position();
  tempo_ = tempo;
  words_.clear();
  const int wordCount = reader.u8();
  std::uint32_t samples = 0;
  for (int w = 0; w < wordCount; ++w) {
    SpeechWord word;
    word.letters = readLetters(reader);
    for (char c : word.letters)
      if (!set_->find(c)) reportError("Phoneme %c unknown", c);
    word.frequency = noteFrequency(reader.u8());
    word.duration = (60.0f / tempo) * (float(reader.u8()) * 0.125f);
    if (!(word.duration >= 0 && word.duration <= kMaxPhraseSeconds))
      reportError("%s: word of %g s at tempo %g at offset %zu", reader.fileName().c_str(),
                  double(word.duration), double(tempo), start);
    samples += word.sampleCount();
    if (samples > kMaxPhraseSamples)
      reportError("%s: phrase longer than %g s at offset %zu", reader.fileName().c_str(),
                  double(kMaxPhraseSeconds), start);
    words_.push_back(std::move(word));
  }
  return reader.position() - start;
}

std::uint32_t SpeechPhrase::sampleCount() const {
  std::uint32_t total = 0;
  for (const SpeechWord& w : words_) total += w.sampleCount();
  return total;
}

std::vector<float> SpeechPhrase::render() {
  std::vector<float> out(sampleCount());
  std::size_t at = 0;
  for (std::size_t i = 0; i < words_.size(); ++i) {
    SpeechWord& word = words_[i];
    const bool last = i + 1 == words_.size();
    const Phoneme* nextFirst =
        last || words_[i + 1].letters.empty() ? nullptr : set_->find(words_[i + 1].letters[0]);
    renderSpeechWord(*set_, word, last ? nullptr : nextFirst, out.data() + at);
    if (!last) {
      words_[i + 1].voicedPhase = word.voicedPhase;
      words_[i + 1].noisePhase = word.noisePhase;
    }
    at += word.sampleCount();
  }
  fadeEdges(out);
  return out;
}
