// FluidSynth behind the General MIDI interface.
#include "platform/gm_synth.h"

#include <fluidsynth.h>

#include <cstdio>

namespace platform {
namespace {

constexpr int kSongChannels = 16;
// Channels past the song's 16 hold every loaded program selected (melodic and drum program 0,
// which silencing selects, and one per song channel), so a program change on a song channel
// never drops the last user of a preset and unloads (or reloads) its samples on the audio
// thread. The synthesizer counts channels in groups of 16.
constexpr int kHoldChannels = 32;
constexpr int kDrumChannel = 9;
constexpr double kGain = 0.3;

class FluidGeneralMidi : public GeneralMidiSynth {
 public:
  FluidGeneralMidi(fluid_settings_t* settings, fluid_synth_t* synth)
      : settings_(settings), synth_(synth) {
    holdProgram(kSongChannels, 0, false);
    holdProgram(kSongChannels + 1, 0, true);
  }
  ~FluidGeneralMidi() override {
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }

  void programChange(int channel, int program) override {
    fluid_synth_program_change(synth_, channel, program);
  }
  void noteOn(int channel, int note, int velocity) override {
    fluid_synth_noteon(synth_, channel, note, velocity);
  }
  void noteOff(int channel, int note) override { fluid_synth_noteoff(synth_, channel, note); }

  void loadPrograms(const std::vector<ChannelProgram>& programs) override {
    int hold = kSongChannels + 2;
    for (const ChannelProgram& p : programs) {
      if (hold >= kSongChannels + kHoldChannels) break;
      holdProgram(hold++, p.program, p.channel == kDrumChannel);
    }
  }

  void render(float* stereo, int frames) override {
    fluid_synth_write_float(synth_, frames, stereo, 0, 2, stereo, 1, 2);
  }

 private:
  void holdProgram(int channel, int program, bool drums) {
    fluid_synth_set_channel_type(synth_, channel, drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    fluid_synth_program_change(synth_, channel, program);
  }

  fluid_settings_t* settings_;
  fluid_synth_t* synth_;
};

}  // namespace

std::unique_ptr<GeneralMidiSynth> createFluidSynth(const char* soundFontPath) {
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", 44100.0);
  fluid_settings_setint(settings, "synth.midi-channels", kSongChannels + kHoldChannels);
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  // Every call comes from one thread at a time (loading, then the audio thread): no locks.
  fluid_settings_setint(settings, "synth.threadsafe-api", 0);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setnum(settings, "synth.gain", kGain);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (!synth || fluid_synth_sfload(synth, soundFontPath, 1) == FLUID_FAILED) {
    std::fprintf(stderr,
                 "Warning: General MIDI SoundFont %s could not be loaded; "
                 "the General MIDI tracks stay silent\n",
                 soundFontPath);
    if (synth) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return nullptr;
  }
  return std::make_unique<FluidGeneralMidi>(settings, synth);
}

}  // namespace platform
