// The General MIDI synthesizer as the music sees it: program changes and notes per channel
// (channel 9 is the drum channel), programs loaded before playback, and stereo output that is
// mixed into the sound stream. The platform layer implements it; tests may fake it.
#pragma once

#include <memory>
#include <vector>

struct ChannelProgram {
  int channel;
  int program;
};

class GeneralMidiSynth {
 public:
  virtual ~GeneralMidiSynth() = default;

  virtual void programChange(int channel, int program) = 0;
  virtual void noteOn(int channel, int note, int velocity) = 0;
  virtual void noteOff(int channel, int note) = 0;
  // Loads everything the listed programs need, so nothing is read while the music plays.
  virtual void loadPrograms(const std::vector<ChannelProgram>& programs) = 0;
  // Writes `frames` interleaved stereo frames (left, right) at 44100 Hz.
  virtual void render(float* stereo, int frames) = 0;
};

// Makes the synthesizer for a new sound output; may return null (General MIDI stays silent).
using GeneralMidiFactory = std::unique_ptr<GeneralMidiSynth> (*)();
void setGeneralMidiFactory(GeneralMidiFactory factory);
std::unique_ptr<GeneralMidiSynth> createGeneralMidiSynth();
