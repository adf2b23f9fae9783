// The readable source of the phoneme tables and its compiler to the binary table file.
//
//   bands 120 240 ...            band frequencies in Hz (an even number of bands)
//   frames 3                     spectral frames per phoneme
//   phoneme a weight 3 min 7     letter ("space" for the blank), optional "stop",
//                                weight class 0-3, minimum-duration class 0-15
//   frame levels 0 3 9 ...       one level 0-15 per band, or a frame built from shapes:
//   frame peak 730 15 peak 1090 13 noise 2500 4500 6 floor 2
//                                peak F L: level L at F Hz, falling away from it
//                                noise LO HI L: level L from LO to HI Hz, falling outside
//                                slope S: levels fall S per octave in the shapes after it
//                                (16 when not given)
//                                floor L: every band at least L
//   frame same                   repeats the phoneme's previous frame
// Levels of overlapping shapes take the largest; the result is rounded and held to 0-15.
// '#' starts a comment.
#pragma once

#include <string>

#include "tools/error_list.h"

CompileResult compilePhonemeSource(const std::string& text, const std::string& fileName);
