// Pose files (".va4"): named objects (the joint dummies of a figure) and numbered keys that
// give one position per object. Read untrusted: the file is checked against its size and every
// count against what it can hold, bytes after the last key are refused, and faults end the
// program with a message naming the file.
//
// Format (little-endian; i16 signed; string = bytes up to a zero byte, at most 512 with it):
//   i16 objectCount, i16 keyCount, objectCount strings (object names),
//   keyCount times: i16 keyId, then objectCount positions of three i16 in the order z, y, x.
// Keys may be stored in any order; they are found by their id.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/vector.h"

struct PoseFile {
  std::vector<std::string> objectNames;
  std::vector<int> keyIds;        // in file order
  std::vector<Vector> positions;  // keyIds.size() rows of objectNames.size() positions

  std::size_t objectCount() const { return objectNames.size(); }
  std::size_t keyCount() const { return keyIds.size(); }
  const Vector* keyPositions(std::size_t keyIndex) const { return positions.data() + keyIndex * objectCount(); }
};

// Parses the bytes of a pose file; `fileName` names it in messages.
PoseFile readPoseFile(const unsigned char* data, std::size_t size, const std::string& fileName);
