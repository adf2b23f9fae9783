// The soundtrack of a capture: the song rendered offline from the capture's start time on.
#pragma once

#include <string>

// Writes the soundtrack of demo times start..end (plus one frame) to a WAV file; false when the
// production has no sound.
bool writeSoundtrack(const std::string& path, double start, double end, double fps);
