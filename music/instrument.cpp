// Instrument blocks, their rendering into 16-bit samples, and note events.
#include "music/instrument.h"

#include <algorithm>

#include "core/byte_reader.h"
#include "core/report.h"
#include "music/audio_mixer.h"
#include "music/music_port.h"
#include "music/volume_table.h"
#include "speech/speech.h"
#include "synthesis/module_chain.h"

namespace {
// 1/44100 rounded to single precision, as durations are kept.
constexpr float kSampleSeconds = 2.2675736545352265e-05f;
}  // namespace

// The product is taken in double and then rounded to float. Since the constant lies a little below
// 1/44100, the stored duration tends to fall slightly short of the true length.
float sampleDuration(std::size_t length) { return float(double(length) * double(kSampleSeconds)); }

Instrument::Instrument(float tempo, const InstrumentOutput& output)
    : tempo_(tempo), output_(output) {}

Instrument::~Instrument() { stopAll(); }

std::size_t Instrument::parse(ByteReader& reader) {
  // Pending requests and sounding voices point into samples_, so they are stopped and dropped
  // before the vectors are cleared.
  stopAll();
  fileName_ = reader.fileName();
  recipe_.clear();
  phrases_.clear();
  durations_.clear();
  samples_.clear();
  renderedSamples_ = 0;
  const std::size_t begin = reader.position();
  const int kind = reader.u8();
  switch (kind) {
    case 0: {
      // The chain's start is taken before moduleChainSize advances the reader, so recipe_ copies
      // exactly the chain's bytes. moduleChainSize also adds the samples the recipe will render to
      // renderedSamples_.
      const unsigned char* chain = reader.current();
      const std::size_t size = moduleChainSize(reader, &renderedSamples_);
      recipe_.assign(chain, chain + size);
      kind_ = InstrumentKind::kSynthesized;
      // A recipe renders a single sample, so it gets one duration slot and one sample slot.
      durations_.resize(1);
      samples_.resize(1);
      break;
    }
    case 1:
      kind_ = InstrumentKind::kSpeech;
      parseSpeech(reader);
      break;
    case 2:
      kind_ = InstrumentKind::kGeneralMidi;
      // The program is a single byte (0 to 255), and values above 127 are reported as an error.
      program_ = reader.u8();
      if (program_ > 127)
        reportError("%s: General MIDI program %u at offset %zu is above 127", fileName_.c_str(),
                    program_, reader.position() - 1);
      break;
    default:
      reportError("%s: unknown instrument kind %d at offset %zu", fileName_.c_str(), kind, begin);
  }
  // The size counts from the kind byte to wherever the kind's own parsing left the reader.
  return reader.position() - begin;
}

void Instrument::parseSpeech(ByteReader& reader) {
  const int count = reader.u8();
  // The phrase count is a single byte. A count of 0 leaves no samples, and noteEvent then returns
  // without sounding anything.
  durations_.resize(std::size_t(count));
  samples_.resize(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    // Every phrase after the first is built with the first phrase's set(). phrases_[0] already
    // exists by then because it is pushed when i is 0.
    auto phrase = std::make_unique<SpeechPhrase>(i ? &phrases_[0]->set() : nullptr);
    phrase->parse(reader, tempo_);
    renderedSamples_ += phrase->sampleCount();
    phrases_.push_back(std::move(phrase));
  }
}

int Instrument::renderJobCount() const {
  // An empty recipe has nothing to render; its one sample stays empty. A General MIDI instrument
  // falls through to 0 jobs.
  if (kind_ == InstrumentKind::kSynthesized) return recipe_.empty() ? 0 : 1;
  if (kind_ == InstrumentKind::kSpeech) return int(phrases_.size());
  return 0;
}

void Instrument::renderSample(int index) {
  if (kind_ == InstrumentKind::kSpeech) {
    storeSample(index, phrases_[std::size_t(index)]->render());
    return;
  }
  // Each job reads through its own ByteReader over recipe_, so concurrent jobs only read the
  // shared bytes and each writes only its own index.
  ByteReader reader(recipe_.data(), recipe_.size(), fileName_);
  storeSample(index, renderInstrumentSound(reader));
}

std::size_t Instrument::calculate(ByteReader& reader) {
  const std::size_t size = parse(reader);
  for (int i = 0; i < renderJobCount(); ++i) renderSample(i);
  return size;
}

void Instrument::storeSample(int index, const std::vector<float>& sound) {
  // The duration is stored first because sampleLength(index) derives the kept length from it.
  durations_[std::size_t(index)] = sampleDuration(sound.size());
  std::vector<std::int16_t>& out = samples_[std::size_t(index)];
  // The kept duration is a little short of the rendered length, so the last value is dropped.
  const std::uint32_t n = std::min<std::uint32_t>(sampleLength(index), std::uint32_t(sound.size()));
  out.resize(n);
  floatToInt16(sound.data(), out.data(), n);
}

std::uint32_t Instrument::sampleLength(int index) const {
  if (durations_.empty()) return 0;
  // Out-of-range indexes clamp to the first or last sample; with no samples at all, the length is
  // 0.
  const int i = std::clamp(index, 0, int(durations_.size()) - 1);
  // In double: the rounded-down constant makes most lengths come out one short.
  return std::uint32_t(double(durations_[std::size_t(i)]) * 44100.0);
}

Instrument::SampleChoice Instrument::chooseSample(int note) const {
  // With one sample, it is replayed at the note's own pitch. Otherwise note 60 picks sample 0, 61
  // picks sample 1, and so on, each at its recorded pitch. For example, with 3 phrases, note 64
  // gives clamp(4, 0, 2) = 2, and notes below 60 give 0.
  if (samples_.size() == 1) return {0, note};
  return {std::clamp(note - 60, 0, int(samples_.size()) - 1), 60};
}

void Instrument::noteEvent(int note, int velocity) {
  // Notes are limited to 0..127 because they index the 128-entry timers_ and buffers_ arrays.
  if (note < 0 || note >= kNoteSlots) return;
  velocity = std::clamp(velocity, 0, 127);
  if (isGeneralMidi()) {
    // General MIDI notes bypass the queue and the timers and go straight to the port.
    output_.musicPort->playNote(slot_, program_, note, velocity);
    return;
  }
  if (samples_.empty()) return;
  const SampleChoice choice = chooseSample(note);
  const std::vector<std::int16_t>& sample = samples_[std::size_t(choice.sample)];
  NoteRequest request;
  request.sample = sample.data();
  request.length = std::uint32_t(sample.size());
  request.note = std::uint8_t(choice.pitchNote);
  request.device = &output_.mixer->voices();
  // Each note has one voice slot, so a new request for the same note stops the voice its previous
  // request started.
  request.bufferSlot = &buffers_[std::size_t(note)];
  request.volume = volumeTable()[std::size_t(velocity)];
  // The request is delayed by the port's latency on the stream's sample clock. The queue is passed
  // as the callback's user pointer, and the callback handles the oldest waiting request.
  request.timerId = output_.mixer->timers().startOneShot(
      std::uint32_t(output_.musicPort->latency()), handleNoteRequest, output_.queue);
  // The id is kept per note so that stopAll can kill the timer while it is still pending. A
  // repeated note overwrites the earlier id.
  timers_[std::size_t(note)] = request.timerId;
  // A full ring holds 99 waiting requests.
  if (!output_.queue->push(request)) reportError("queue full");
}

void Instrument::stopAll() {
  // Without a mixer the instrument was never attached to an output, so there is nothing to
  // silence.
  if (!output_.mixer) return;
  // A velocity-0 event for every note on the instrument's channel sends a General MIDI note-off,
  // with program 0.
  for (int note = 0; note < kNoteSlots; ++note) output_.musicPort->playNote(slot_, 0, note, 0);
  for (TimerId& timer : timers_) {
    if (timer != kNoTimer) output_.mixer->timers().kill(timer);
    timer = kNoTimer;
  }
  output_.queue->clear();
  // Each per-note voice is stopped and its handle is reset, so later requests find no voice to
  // stop.
  for (VoiceHandle& voice : buffers_) {
    output_.mixer->voices().stop(voice);
    voice = kNoVoice;
  }
}
