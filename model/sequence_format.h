// The sequence file (".vt4"): steps of a duration and the key of a pose file the step ends at.
// Read by model/sequence_file.cpp, written by the sequence compiler (seqc).
//
// Format (little-endian, i16 signed): i16 stepCount (0 to kSequenceMaxSteps), then stepCount
// times i16 duration (0 to kSequenceMaxDuration), i16 keyId.
#pragma once

#include <cstddef>

constexpr int kSequenceMaxSteps = 32767;
constexpr int kSequenceMaxDuration = 32767;  // a negative duration would run a step backwards
constexpr std::size_t kSequenceStepBytes = 4;
