// SDL audio device feeding the music's mixer.
#include "platform/sound_device.h"

#include <SDL.h>

#include "core/report.h"
#include "music/audio_mixer.h"
#include "music/general_midi.h"
#include "platform/gm_synth.h"

namespace platform {
namespace {

constexpr int kBufferFrames = 512;
// The device plays one buffer while the callback fills the next.
constexpr int kBuffersInFlight = 2;

class SdlSoundDevice : public SoundDevice {
 public:
  SdlSoundDevice(SDL_AudioDeviceID id, int delayMs) : id_(id), delayMs_(delayMs) {}
  ~SdlSoundDevice() override { stop(); }

  void start() override {
    if (id_) SDL_PauseAudioDevice(id_, 0);
  }
  void stop() override {
    if (!id_) return;
    SDL_CloseAudioDevice(id_);  // waits for a running callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    id_ = 0;
  }
  int outputDelayMilliseconds() const override { return delayMs_; }

 private:
  SDL_AudioDeviceID id_;
  int delayMs_;
};

void pullMixer(void* user, Uint8* stream, int bytes) {
  static_cast<AudioMixer*>(user)->render(reinterpret_cast<float*>(stream),
                                         bytes / int(2 * sizeof(float)));
}

std::unique_ptr<GeneralMidiSynth> makeFluidSynth() { return createFluidSynth(); }

SDL_AudioDeviceID openDevice(AudioMixer& mixer, SDL_AudioSpec& have) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = pullMixer;
  want.userdata = &mixer;
  // No format changes allowed: SDL converts to the hardware's format itself.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!id) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return id;
}

}  // namespace

std::unique_ptr<SoundDevice> openSdlSoundDevice(AudioMixer& mixer) {
  SDL_AudioSpec have{};
  SDL_AudioDeviceID id = openDevice(mixer, have);
  if (!id) {
    // Machines without sound hardware still play the demo in time: SDL's silent driver pulls
    // the music at the real rate, so the timeline keeps its clock.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    id = openDevice(mixer, have);
    if (!id) return nullptr;
    reportWarning("No sound device found: playing silently");
  }
  const int delayMs = kBuffersInFlight * int(have.samples) * 1000 / have.freq;
  return std::make_unique<SdlSoundDevice>(id, delayMs);
}

void installSoundOutput() {
  setGeneralMidiFactory(makeFluidSynth);
  setSoundDeviceFactory(openSdlSoundDevice);
}

void installOfflineSound() {
  setGeneralMidiFactory(makeFluidSynth);
  setSoundDeviceFactory(nullptr);
}

}  // namespace platform
