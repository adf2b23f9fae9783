// The song file ("test.sim"): the tempo, tracks of delta-coded note events and one instrument
// block per track. Read by music/player.cpp with track.cpp, instrument.cpp, module_chain.cpp and
// the sung phrases' reader (speech/speech_phrase.cpp); written by the song compiler (songc).
//
// Format (little-endian, packed; f32 = IEEE single):
//   u8 tempo (beats per minute), u8 ticksPerWhole (neither 0), u8 trackCount (at most
//   kMaxTracks), trackCount u8 volumes (0 to 127), then per track a track block and its
//   instrument block.
//   track:  u8 slot (0 to kInstrumentSlots - 1), u16 eventCount, then eventCount u8 note
//           deltas, eventCount u16 start deltas (ticks), eventCount u8 duration deltas (ticks);
//           each value is the previous one (0 before the first) plus its delta, wrapping at the
//           field's width. Notes are 0 to 127.
//   instrument: u8 kind (InstrumentKind), then
//     synthesized: module records up to the byte kModuleChainEnd
//     speech:      u8 phraseCount, phrases of u8 wordCount and words: the phoneme letters up to
//                  a zero byte (at most kMaxWordLetters of speech/speech_phrase.h), u8 note,
//                  u8 length in eighths of a beat. Note kFirstPhraseNote + i sings phrase i.
//     General MIDI: u8 program (0 to 127)
//   module records and envelopes: synthesis/module_format.h.
// The limit below (and the oscillator's in synthesis/module_format.h) bounds what a song may ask
// the loading to render: the file is untrusted, and without them a few hundred bytes could ask
// for hours of sound and gigabytes of memory. The compiler checks the same limits, so a song it
// accepts always loads.
#pragma once

#include <cstdint>

#include "synthesis/module_format.h"

constexpr int kMaxTracks = 16;
constexpr int kInstrumentSlots = 16;

enum class InstrumentKind : std::uint8_t { kSynthesized = 0, kSpeech = 1, kGeneralMidi = 2 };

constexpr int kFirstPhraseNote = 60;
constexpr int kMaxPhrases = 128 - kFirstPhraseNote;  // notes end at 127

// All sound rendered for one song (both buffers of every synthesized instrument and every sung
// phrase), in seconds: ten minutes, several times what a full-length song needs.
constexpr double kMaxSongSoundSeconds = 600.0;
