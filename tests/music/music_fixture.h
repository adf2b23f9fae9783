// Shared helpers of the music tests: songs compiled from text, an in-memory archive holding
// the phoneme tables, and a General MIDI synthesizer that records what it is sent.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "music/general_midi.h"

// Compiles song source text; fails the test on compile errors.
std::vector<unsigned char> compileSong(const std::string& source);
// The starter song data/test.sim.txt, compiled.
const std::vector<unsigned char>& starterSongBytes();
// Opens an archive holding "data\speak.dat" (the starter tables) plus the given entries.
void openTestArchive(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& extra = {});

// Records every message as text: "program C P", "on C N V", "off C N".
class RecordingMidi : public GeneralMidiSynth {
 public:
  static std::vector<std::string> log;
  static std::vector<ChannelProgram> loaded;

  void programChange(int channel, int program) override;
  void noteOn(int channel, int note, int velocity) override;
  void noteOff(int channel, int note) override;
  void loadPrograms(const std::vector<ChannelProgram>& programs) override { loaded = programs; }
  void render(float* stereo, int frames) override;

  // Installs a factory making RecordingMidi, and clears the logs.
  static void install();
  // The note-on and note-off messages only.
  static std::vector<std::string> notes();
};
