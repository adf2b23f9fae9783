// Scene-model files read from the archive and handed to their readers.
#include "scenes/scene_files.h"

#include <string>

#include "core/report.h"
#include "model/mesh_file.h"
#include "pak/pak.h"

void loadMeshFile(const char* name, const char* sceneName, SceneContent& scene, TextureLookup* textures) {
  // The extension is always appended, and the error message gives the full name with it.
  const std::string fileName = std::string(name) + ".vx4";
  std::vector<unsigned char> bytes;
  // A name the archive cannot supply is fatal here, before the reader is given any bytes.
  if (!Pak_readAll(fileName.c_str(), bytes)) reportError("Own3DSReader: %s not found", fileName.c_str());
  readMeshFile(bytes.data(), bytes.size(), fileName, sceneName, scene, textures);
}

PoseFile loadPoseFile(const char* name) {
  std::vector<unsigned char> bytes;
  // Pose and sequence names are used as given, extension included, and are passed on to their
  // readers with the bytes.
  if (!Pak_readAll(name, bytes)) reportError("Pose file %s cannot be opened", name);
  return readPoseFile(bytes.data(), bytes.size(), name);
}

std::vector<SequenceStep> loadSequenceFile(const char* name) {
  std::vector<unsigned char> bytes;
  if (!Pak_readAll(name, bytes)) reportError("Sequence file %s cannot be opened", name);
  return readSequenceFile(bytes.data(), bytes.size(), name);
}
