// Writes 16-bit stereo PCM at 44100 Hz as a WAV file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "" or why the file could not be written completely. The file appears under its name only when
// complete (output/output_file.h): a failed write leaves an older file as it was.
std::string writeWav(const std::string& path, const std::vector<std::int16_t>& interleavedStereo);
