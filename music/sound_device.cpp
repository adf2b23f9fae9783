// The installed device factory.
#include "music/sound_device.h"

#include "core/report.h"

namespace {
// This is a single factory for the whole process, null until one is set.
SoundDeviceFactory deviceFactory = nullptr;
}

void setSoundDeviceFactory(SoundDeviceFactory factory) { deviceFactory = factory; }
bool hasSoundDeviceFactory() { return deviceFactory != nullptr; }

std::unique_ptr<SoundDevice> openSoundDevice(AudioMixer& mixer) {
  if (!deviceFactory) return nullptr;
  std::unique_ptr<SoundDevice> device = deviceFactory(mixer);
  // A factory that returns null is reported as an error. With no factory at all, null comes back
  // without a report and the music runs offline.
  if (!device) reportError("Couldn't create DSound object\n");
  return device;
}
