// MusicPort: the General MIDI side of the sound output. Each note event becomes a program
// change and a note message on the instrument's channel, sent at once. The synthesizer renders
// into the same stream as the sample voices, so its delay relative to the stream is zero.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "music/general_midi.h"

// Program number that stands for "no instrument" in a download list.
constexpr std::uint32_t kNoProgram = 0xFFFFFFFFu;

class MusicPort {
 public:
  explicit MusicPort(std::unique_ptr<GeneralMidiSynth> synth);

  // Delay in milliseconds between a message and its sound, relative to the sound stream.
  int latency() const { return 0; }
  // Velocity 0 is a note-off.
  void playNote(int channel, std::uint32_t program, int note, int velocity);
  // One program per channel in channel order; kNoProgram leaves a channel out.
  void downloadInstruments(const std::vector<std::uint32_t>& programs);

  GeneralMidiSynth* synth() { return synth_.get(); }
  std::size_t downloadedCount() const { return downloaded_.size(); }

 private:
  std::unique_ptr<GeneralMidiSynth> synth_;
  std::vector<ChannelProgram> downloaded_;
};
