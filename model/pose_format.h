// The pose file (".va4"): named objects (the joint dummies of a figure) and numbered keys that
// give one position per object. Read by model/pose_file.cpp, written by the pose compiler
// (posec).
//
// Format (little-endian; i16 signed; string = bytes up to a zero byte, at most kPoseStringMax
// with it):
//   i16 objectCount, i16 keyCount, objectCount strings (object names),
//   keyCount times: i16 keyId, then objectCount positions of three i16 in the order z, y, x.
// Counts are 0 to kPoseMaxCount. Keys may be stored in any order; they are found by their id.
// Object names are looked up in the scene ignoring case.
#pragma once

#include <cstddef>

constexpr std::size_t kPoseStringMax = 512;
constexpr std::size_t kPoseMaxCount = 32767;
constexpr std::size_t kPosePositionBytes = 6;
