// The phoneme table file ("data\speak.dat"): band frequencies and, per phoneme, a few spectral
// frames of band levels. Read by speech/phoneme_set.cpp, written by the phoneme table compiler
// (phonc).
//
// Format (little-endian, packed):
//   i8 phonemeCount (1 to kMaxPhonemes), i8 bandCount (even, 2 to kMaxBands),
//   u8 framesPerPhoneme (at least 1), bandCount u16 band frequencies in Hz,
//   then per phoneme: u8 letter, framesPerPhoneme frames of bandCount / 2 bytes (two levels of
//   0 to kMaxPhonemeLevel a byte, the even band in the low nibble), u8 attributes (bit
//   kPhonemeStopBit: a stop; bits from kPhonemeWeightShift: the weight class 0 to 3; bits from
//   kPhonemeMinShift: the minimum-duration class 0 to 15).
// The table must hold the blank phoneme (letter ' '), into which every phrase fades.
#pragma once

constexpr const char* kPhonemeFileName = "data\\speak.dat";

constexpr int kMaxPhonemes = 127;
constexpr int kMaxBands = 126;
constexpr int kMaxPhonemeLevel = 15;
constexpr int kPhonemeStopBit = 1;
constexpr int kPhonemeWeightShift = 1;
constexpr int kPhonemeMinShift = 3;
