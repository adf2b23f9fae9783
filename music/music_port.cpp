// General MIDI messages of the note events.
#include "music/music_port.h"

#include <utility>

namespace {
// This stays null until setGeneralMidiFactory is called; createGeneralMidiSynth returns null
// meanwhile.
GeneralMidiFactory generalMidiFactory = nullptr;
}

void setGeneralMidiFactory(GeneralMidiFactory factory) { generalMidiFactory = factory; }

std::unique_ptr<GeneralMidiSynth> createGeneralMidiSynth() {
  if (!generalMidiFactory) return nullptr;
  return generalMidiFactory();
}

MusicPort::MusicPort(std::unique_ptr<GeneralMidiSynth> synth) : synth_(std::move(synth)) {}

void MusicPort::playNote(int channel, std::uint32_t program, int note, int velocity) {
  // Without a synthesizer nothing is sent, and notes outside 0..127 are dropped.
  if (!synth_ || note < 0 || note > 127) return;
  // A program change precedes every note, masked to 7 bits: program 200 becomes 200 & 0x7F = 72.
  synth_->programChange(channel, int(program & 0xFF) & 0x7F);
  if (velocity)
    synth_->noteOn(channel, note, velocity);
  else
    synth_->noteOff(channel, note);
}

void MusicPort::downloadInstruments(const std::vector<std::uint32_t>& programs) {
  // The list is rebuilt on each call, not appended to.
  downloaded_.clear();
  for (std::size_t channel = 0; channel < programs.size(); ++channel) {
    if (programs[channel] == kNoProgram) continue;
    // The channel is the entry's position in the list, so skipping kNoProgram entries does not
    // shift the later channels.
    downloaded_.push_back({int(channel), int(programs[channel] & 0x7F)});
  }
  if (synth_) synth_->loadPrograms(downloaded_);
}
