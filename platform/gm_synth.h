// The General MIDI synthesizer of the music: FluidSynth on the system's GM SoundFont, rendering
// into the sound stream. Only the programs the song uses are loaded, all before playback.
#pragma once

#include <memory>

#include "music/general_midi.h"

namespace platform {

constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

// Null, after a warning on stderr, when the SoundFont cannot be loaded: the General MIDI
// tracks then stay silent and the demo plays on.
std::unique_ptr<GeneralMidiSynth> createFluidSynth(const char* soundFontPath = kDefaultSoundFont);

}  // namespace platform
