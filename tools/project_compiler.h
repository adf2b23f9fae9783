// Compiles the readable project source to the binary project file the engine loads.
//
// Source format (one statement per line; "#" starts a comment; blank lines are ignored):
// Header statements, before the first part:
//   version 1.10                  optional, the only version there is
//   start 0                       start offset (a time)
//   end 32                        end time (a time)
//   tempo 140 [4]                 beats per minute [and beats per bar] for bar:beat times
//   ticks 32                      the song's ticks per whole note: beats then last exactly as
//                                 long as the song's timer makes them (whole milliseconds a tick)
//   song test.sim                 song file (omit for a silent production)
// Then parts, and karaoke lines generated from a song's phrase timings (songc --timings):
//   lyrics FILE [x X] [y Y] [rowgap G] [priority P] [colour R G B] [ahead SEC] [linger SEC]
// Lines take two rows in turn (upper baseline Y, default -0.2; the lower one G lower, default
// 0.2; both inside the highlight band from -0.5 to 0). A line shows when its row is free, at most
// `ahead` seconds (default 3) before it is sung; its highlight reaches each word as the word is
// sung; then it stays lit until its row is needed or `linger` (default 1) has passed.
//   part [at] TIME for LENGTH [priority P] [offset T] [speed S] [name N] [disabled]
//     Scene.function              starts a call of the current part
//       name VALUE                a parameter of the current call; VALUE is one of
//         3.5                         constant
//         "some text"                 text
//         linear R->V R->V ...        linear keys (R relative time 0..1 across the part)
//         spline R->V R->V ...        spline keys
//         sine FREQ AMP OFFSET PHASE  sine wave (cycles per part, phase in degrees)
//       followed optionally by "range MIN MAX" (default -1000 1000). A name holding a blank is
//       written in quotes ("parameter 1" 0.5).
// Anywhere, the statements of another file (one the build writes, say) as if they stood in its
// place, found as a timing file is; its errors name its own lines, and a file that includes
// itself, directly or through others, is an error:
//   include FILE
// A call of a function of the built-in scenes (scenes/function_table.h) must give every
// parameter the function reads, under its name, in its order, as a text or a number as it
// reads it; calls of other functions are written as they stand.
// Times: seconds ("12.5" or "12.5s") or bar:beat counted from 1 ("5:1" is the start of bar 5,
// "5:2.5" half a beat later). Lengths: seconds, "N bars" or "N beats".
// Parts are written sorted by start time (stable), as the engine expects. The engine runs at most
// 16 parts at once (karaoke lines included); a moment with more is an error.
#pragma once

#include <string>
#include <vector>

#include "tools/error_list.h"

// `searchDirs` are looked in for files the source names (then the naming file's own folder).
CompileResult compileProjectSource(const std::string& source, const std::string& fileName,
                                   const std::vector<std::string>& searchDirs = {});
