// The live sound output over SDL2: one audio stream at 44100 Hz, float stereo, pulled from the
// music's AudioMixer on SDL's audio thread, and the FluidSynth General MIDI synthesizer.
#pragma once

#include <memory>

#include "music/sound_device.h"

namespace platform {

// Opens the default output paused; null when SDL cannot open it.
std::unique_ptr<SoundDevice> openSdlSoundDevice(AudioMixer& mixer);

// Installs the live device and the FluidSynth synthesizer for the music (the player).
void installSoundOutput();
// Installs only the synthesizer: the music is then rendered offline (capture, tests).
void installOfflineSound();

}  // namespace platform
