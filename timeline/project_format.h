// The project file (".vxp"): the timeline's header and its parts with their calls and
// parameters. Read by timeline/project_loader.cpp, written by the project compiler (vxpc).
//
// Format (text lines and little-endian binary numbers in one stream; line = bytes up to a line
// feed, a carriage return before it dropped; the reader keeps at most kProjectLineKept
// characters and stops reading the line there; f64 = IEEE double, i32 signed, u8):
//   line version (kProjectVersion), line (ignored, empty), f64 startOffset,
//   line music module name (ignored; kProjectModuleName), f64 (ignored, 0), f64 endTime,
//   f64 (ignored, 0), line song file name (loaded when longer than one character),
//   i32 n, n times f64 (ignored; the compiler writes n = 0), i32 (ignored, 0),
//   i32 partCount (0 to kMaxProjectParts - 1), then partCount parts:
//   part:   line name, i32 (ignored, 0), f64 start, f64 timeOffset, f64 duration,
//           u8 priority (signed), u8 boolean (ignored, 0), u8 boolean active (must be 1),
//           f64 speed, u8 boolean enabled (a disabled part is read and dropped),
//           u8 callCount, calls
//   call:   line scene name, line function name, u8 parameterCount (at most
//           kMaxCallParameters), parameters
//   parameter: line name, u8 type (a ParameterType: 0 constant, 1 linear, 2 spline, 3 sine,
//           4 text), f64 constant, f64 sine frequency, f64 sine amplitude, f64 sine offset,
//           f64 sine phase, u8 keyCount, keyCount times (f64 time, f64 value), f64 minimum,
//           f64 maximum, line text (at most kParameterTextSize - 1 characters kept)
// Booleans are the bytes 0 and 1; any other value is refused. Times and lengths must be ones
// the demo clock holds; keys, ranges and the speed must be finite. Nothing may follow the last
// part.
#pragma once

#include <cstddef>

#include "timeline/parameter.h"
#include "timeline/part.h"

constexpr const char* kProjectVersion = "1.10";
constexpr const char* kProjectModuleName = "GenericDemoEngine.vxm";
constexpr int kMaxProjectParts = 1000;  // a file holds fewer parts than this
// Bytes of a project file the loader reads at most (the production's: 201156), after checking
// the version line at the file's start.
constexpr std::uint64_t kMaxProjectBytes = std::uint64_t(64) << 20;

constexpr int kTimelineNameSize = 128;  // name fields keep at most 127 characters
constexpr std::size_t kProjectLineKept = kTimelineNameSize - 1;
constexpr int kParameterTextSize = 256;
