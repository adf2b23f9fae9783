// The soundtrack of a capture: the song rendered offline from the capture's start time on.
#pragma once

#include <string>

// Writes `seconds` of soundtrack from demo time `start` to a WAV file; false when the production
// has no sound.
bool writeSoundtrack(const std::string& path, double start, double seconds);
