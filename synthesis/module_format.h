// The module records of a synthesized instrument, as a song file holds them after the
// instrument's kind byte (music/song_format.h), read by synthesis/module_chain.cpp and written by
// the song compiler (songc).
//
//   module: u8 code, from a group's base, 2 x operation, and the buffer (0 A, 1 B) it works on:
//     kModuleOscillators + 2 x Waveform + buffer: envelope frequency, f32 duration in seconds
//         (it decides the buffer's length when the buffer does not exist yet; -1 otherwise)
//     kModuleFilters + 2 x FilterOperation + buffer: two envelopes (low pass: cutoff and
//         resonance; band pass: centre and pole radius); operations 2 and 3 are refused
//     kModuleAmplitude + 2 x AmplitudeOperation + buffer: normalise, or amplify by an
//         envelope; operation 2 is refused
//     kModuleCombiners + Combiner: combines B into A
//   the chain ends with the byte kModuleChainEnd.
//   envelope: u8 form; kEnvelopeConstant: f32 value; kEnvelopeSegments: f32 t1 l1 t2 l2 t3 l3
//     t4 l4 (times are shares of the buffer's duration).
#pragma once

#include "synthesis/combiners.h"
#include "synthesis/envelope.h"
#include "synthesis/oscillators.h"

constexpr int kModuleOscillators = 0;
constexpr int kModuleFilters = 50;
constexpr int kModuleAmplitude = 100;
constexpr int kModuleCombiners = 150;
constexpr unsigned char kModuleChainEnd = 255;
enum FilterOperation { kFilterLowPass = 0, kFilterBandPass = 1 };
enum AmplitudeOperation { kAmplitudeNormalise = 0, kAmplitudeEnvelope = 1 };
constexpr int moduleCode(int group, int operation, int buffer) { return group + 2 * operation + buffer; }

// Longest buffer an oscillator may create, in seconds: a song file is untrusted, and the
// compiler checks the same limit.
constexpr float kMaxOscillatorSeconds = 60.0f;
