// Note velocity to playback volume in hundredths of a decibel: -10000 (silence, which also
// marks a note-off) for velocity 0 up to 0 (full level) for velocity 127, on a log curve.
#pragma once

#include <array>
#include <cstdint>

constexpr int kVolumeSilence = -10000;

using VolumeTable = std::array<std::int32_t, 128>;

// Entry v = 2060.98999... x ln(v + 1) - 10000, truncated toward zero.
const VolumeTable& volumeTable();
