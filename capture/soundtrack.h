// The soundtrack of a capture: the song rendered offline from the capture's start time on.
#pragma once

#include <string>

// Writes `seconds` of soundtrack from demo time `start` to a WAV file at `path` (silence when the
// production has no song). A file that cannot be written is fatal, naming `shownName`.
void writeSoundtrack(const std::string& path, double start, double seconds, const std::string& shownName);
