// The scene model's files read by name through the archive: the mesh file a script's "load3ds"
// names and the pose and sequence files the figure functions play. The readers of model/ take
// the bytes; here the names meet the archive, and a missing file is fatal with its name.
#pragma once

#include <vector>

#include "model/animation_cache.h"
#include "model/pose_file.h"
#include "model/scene_content.h"
#include "model/sequence_file.h"
#include "model/texture_lookup.h"

// Reads name + ".vx4" (fatal "Own3DSReader: %s not found") into `scene` as readMeshFile does
// (model/mesh_file.h).
void loadMeshFile(const char* name, const char* sceneName, SceneContent& scene, TextureLookup* textures);
// The pose file `name` (fatal "Pose file %s cannot be opened").
PoseFile loadPoseFile(const char* name);
// The sequence file `name` (fatal "Sequence file %s cannot be opened").
std::vector<SequenceStep> loadSequenceFile(const char* name);

// Where a hosted scene's AnimationCache reads the files it has not read yet.
inline constexpr MotionFileLoaders kArchiveMotionFiles{loadPoseFile, loadSequenceFile};
