// Synth: the player's sound output. It keeps the 16 instrument slots, the General MIDI port,
// the sound stream (voices and sample-clock timers) with its note queue, and the live device
// when one is installed. Instruments are parsed as the song is read and rendered together.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "music/audio_mixer.h"
#include "music/instrument.h"
#include "music/music_port.h"
#include "music/note_queue.h"
#include "music/sound_device.h"

class ByteReader;

class Synth {
 public:
  // Opens the General MIDI synthesizer and, when installed, the live device (paused).
  explicit Synth(float tempo);
  ~Synth();
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;

  // Replaces the instrument in `slot` with the block at the reader; returns the block size.
  // The new instrument is parsed; renderInstruments gives it its samples.
  std::size_t loadInstrument(ByteReader& reader, int slot);
  // Samples that renderInstruments will compute, over every instrument.
  std::uint64_t plannedSamples() const;
  // Renders every instrument's samples, in parallel over `threadCount` workers (0: all cores).
  void renderInstruments(unsigned threadCount = 0);
  // Loads the General MIDI programs of the instruments before playback.
  void downloadGmInstruments();
  // Velocity 0 is a note-off; a slot without an instrument ignores the event.
  void noteEvent(int slot, int note, int velocity);

  Instrument* instrument(int slot) { return instruments_[std::size_t(slot)].get(); }
  MusicPort& musicPort() { return musicPort_; }
  AudioMixer& mixer() { return mixer_; }
  NoteQueue& noteQueue() { return queue_; }
  SoundDevice* device() { return device_.get(); }
  float tempo() const { return tempo_; }

 private:
  std::array<std::unique_ptr<Instrument>, kInstrumentSlots> instruments_;
  MusicPort musicPort_;
  AudioMixer mixer_;
  NoteQueue queue_;
  std::unique_ptr<SoundDevice> device_;
  float tempo_;
};
