// Compiles the readable sequence source to the sequence file (".vt4") the engine reads: steps
// that each last a duration and end at a key of the pose file the sequence is played with.
//
// Source format (one statement per line; "#" or "//" starts a comment; blank lines are ignored):
//   step DURATION KEY   a step of DURATION units (0 to 32767) ending at key KEY (-32768 to
//                       32767); steps are stored in the order written
// The timeline's one parameter runs from 0 to 1 over the whole sequence; a step takes its
// duration's share of that range and blends from the previous step's key to its own. A first
// step of duration 0 only sets the key to start from. A file holds 1 to 32767 steps, and they
// must last some time in all (a sequence of no time would never pose anything).
//
// Example (start at key 0, then two beats to key 1 and one back to key 0):
//   step 0 0
//   step 2 1
//   step 1 0
#pragma once

#include <string>

#include "tools/error_list.h"

CompileResult compileSequenceSource(const std::string& source, const std::string& fileName);
