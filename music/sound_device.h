// The live sound device behind its own interface: the platform layer plays an AudioMixer's
// stream on the system's audio output. Without an installed device factory the music runs
// offline (the mixer is pulled directly), which is how tests and the capture program use it.
#pragma once

#include <memory>

class AudioMixer;

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // Starts pulling from the mixer on the audio thread.
  virtual void start() = 0;
  // Returns once the audio thread no longer runs the mixer.
  virtual void stop() = 0;
  // Delay from the mixer rendering a sample to that sample being heard, measured at opening.
  virtual int outputDelayMilliseconds() const = 0;
};

// Opens the device paused; returns null when the device cannot be opened.
using SoundDeviceFactory = std::unique_ptr<SoundDevice> (*)(AudioMixer& mixer);
void setSoundDeviceFactory(SoundDeviceFactory factory);
bool hasSoundDeviceFactory();
// Opens the device through the installed factory (fatal when it fails); null when none is.
std::unique_ptr<SoundDevice> openSoundDevice(AudioMixer& mixer);
