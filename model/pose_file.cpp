// Reads pose files: object names, then per key its id and one position per object.
#include "model/pose_file.h"

#include "core/byte_reader.h"
#include "core/report.h"
#include "model/pose_format.h"

namespace {

int readCount(ByteReader& in, const char* what) {
  const int count = in.i16();
  if (count < 0) reportError("%s: %d %s at offset %zu", in.fileName().c_str(), count, what, in.position() - 2);
  return count;
}

// Refuses counts whose records could not fit in the rest of the file, before anything is
// allocated for them.
void checkFits(const ByteReader& in, std::size_t count, std::size_t recordSize, const char* what) {
  if (count * recordSize > in.remaining())
    reportError("%s: %zu %s cannot fit in the %zu bytes left at offset %zu", in.fileName().c_str(), count, what,
                in.remaining(), in.position());
}

Vector readPosition(ByteReader& in) {
  const float z = in.i16(), y = in.i16(), x = in.i16();
  return {x, y, z};
}

}  // namespace

PoseFile readPoseFile(const unsigned char* data, std::size_t size, const std::string& fileName) {
  ByteReader in(data, size, fileName);
  const int objects = readCount(in, "objects");
  const int keys = readCount(in, "keys");
  checkFits(in, std::size_t(objects), 1, "object names");
  PoseFile pose;
  pose.objectNames.reserve(std::size_t(objects));
  for (int i = 0; i < objects; ++i) pose.objectNames.push_back(in.string(kPoseStringMax));
  checkFits(in, std::size_t(keys), 2 + kPosePositionBytes * std::size_t(objects), "keys");
  pose.keyIds.reserve(std::size_t(keys));
  pose.positions.reserve(std::size_t(keys) * std::size_t(objects));
  for (int k = 0; k < keys; ++k) {
    pose.keyIds.push_back(in.i16());
    for (int i = 0; i < objects; ++i) pose.positions.push_back(readPosition(in));
  }
  in.expectEnd("its last key");
  return pose;
}
