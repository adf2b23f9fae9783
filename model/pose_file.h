// Pose files (".va4", layout in model/pose_format.h): named objects and numbered keys of one
// position per object. Read untrusted: the file is checked against its size and every count
// against what it can hold, bytes after the last key are refused, and faults end the program
// with a message naming the file.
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
