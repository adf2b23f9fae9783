// Limits on what a song may ask the load to render. The song file is untrusted: without them a
// few hundred bytes could ask for hours of sound and gigabytes of memory. The song compiler
// checks the same limits, so a song it accepts always loads.
#pragma once

// Longest buffer an oscillator may create, in seconds.
constexpr float kMaxOscillatorSeconds = 60.0f;
// All sound rendered for one song (both buffers of every synthesized instrument and every sung
// phrase), in seconds: ten minutes, several times what a full-length song needs.
constexpr double kMaxSongSoundSeconds = 600.0;
