// Instruments: what a song track plays. Built once from the song's instrument block as one of
// three kinds: a synthesized recipe rendered into one sample that sounds at note 60 and is
// replayed at other pitches by rate, a set of sung phrases (note 60 plays the first, 61 the
// second, ... each at its recorded pitch), or a General MIDI program played by the synthesizer.
// Parsing and rendering are separate steps so that all instruments of a song render in
// parallel; each render job writes only its own sample.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "music/note_queue.h"
#include "music/sample_clock_timers.h"
#include "music/sample_voices.h"
#include "music/song_format.h"

class AudioMixer;
class ByteReader;
class MusicPort;
class SpeechPhrase;

constexpr int kNoteSlots = 128;

// The instrument's view of the sound output it plays on.
struct InstrumentOutput {
  MusicPort* musicPort = nullptr;
  AudioMixer* mixer = nullptr;
  NoteQueue* queue = nullptr;
};

class Instrument {
 public:
  Instrument(float tempo, const InstrumentOutput& output);
  ~Instrument();
  Instrument(const Instrument&) = delete;
  Instrument& operator=(const Instrument&) = delete;

  // Reads the instrument block at the reader's position (fatal, naming the reader's file, for
  // an unknown kind or a block running past the data); returns its size. Samples come later.
  std::size_t parse(ByteReader& reader);
  // Render jobs of the parsed block: one per sample. renderSample(i) may run on any thread,
  // concurrently with the other jobs of this and other instruments.
  int renderJobCount() const;
  // Samples the render jobs will compute (both buffers of a recipe, every sung phrase).
  std::uint64_t renderedSamples() const { return renderedSamples_; }
  void renderSample(int index);
  // parse, then every render job in turn.
  std::size_t calculate(ByteReader& reader);

  // Samples of sample `index` (clamped to the samples there are): duration x 44100, truncated.
  std::uint32_t sampleLength(int index) const;
  // Velocity 0 is a note-off.
  void noteEvent(int note, int velocity);
  // Silences the instrument: note-offs on its channel, pending requests dropped, voices stopped.
  void stopAll();

  void setSlot(int slot) { slot_ = std::uint8_t(slot); }
  int slot() const { return slot_; }
  InstrumentKind kind() const { return kind_; }
  bool isGeneralMidi() const { return kind_ == InstrumentKind::kGeneralMidi; }
  std::uint32_t program() const { return program_; }
  int sampleCount() const { return int(samples_.size()); }
  int phraseCount() const { return int(phrases_.size()); }
  const std::vector<std::int16_t>& sample(int index) const {
    return samples_[std::size_t(index)];
  }
  float duration(int index) const { return durations_[std::size_t(index)]; }
  const SpeechPhrase& phrase(int index) const { return *phrases_[std::size_t(index)]; }

  // Which sample a note-on plays and at which pitch note.
  struct SampleChoice {
    int sample;
    int pitchNote;
  };
  SampleChoice chooseSample(int note) const;

 private:
  void parseSpeech(ByteReader& reader);
  void storeSample(int index, const std::vector<float>& sound);

  float tempo_;
  InstrumentOutput output_;
  InstrumentKind kind_ = InstrumentKind::kSynthesized;
  std::uint8_t slot_ = 0;
  std::uint32_t program_ = 0;
  std::string fileName_;
  std::vector<unsigned char> recipe_;  // module chain of a synthesized instrument
  std::vector<std::unique_ptr<SpeechPhrase>> phrases_;
  std::uint64_t renderedSamples_ = 0;
  std::vector<float> durations_;
  std::vector<std::vector<std::int16_t>> samples_;
  std::array<TimerId, kNoteSlots> timers_{};
  std::array<VoiceHandle, kNoteSlots> buffers_{};
};

// Duration in seconds of `length` samples, as an instrument keeps it (single precision).
float sampleDuration(std::size_t length);
