// The pose and sequence files a hosted scene has played, each read once: a pose file with the
// scene objects its names resolve to, a sequence file with its steps. The timeline asks for
// them every frame, often alternating between a body's and an arm's pose file, so every file
// asked for stays (they are a few hundred bytes each) and a frame reads and allocates nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/pose_file.h"
#include "model/scene_content.h"
#include "model/sequence_file.h"

// Where the cache reads a file it has not read yet, by name (the scene host reads the archive).
struct MotionFileLoaders {
  PoseFile (*pose)(const char* name);
  std::vector<SequenceStep> (*sequence)(const char* name);
};

class AnimationCache {
 public:
  explicit AnimationCache(MotionFileLoaders loaders) : loaders_(loaders) {}

  struct Pose {
    std::string animFile;
    std::vector<Object3D*> objects;  // the scene's objects in file order, not owned
    PoseFile file;

    // Index of the first key whose id is `keyId` (fatal when no key carries it).
    std::size_t keyIndex(int keyId) const;
  };

  // The pose file `animFile` (names compare ignoring case), read and resolved against `scene`
  // on first use. An object the scene lacks is fatal ("%s not found in %s").
  const Pose& pose(const char* animFile, const SceneContent& scene, const char* sceneName);
  // The steps of the sequence file `timeFile`, read on first use.
  const std::vector<SequenceStep>& sequence(const char* timeFile);
  // Forgets every file; call it when the scene's objects are deleted, which the cached
  // pointers would otherwise outlive.
  void clear();

 private:
  struct Sequence {
    std::string timeFile;
    std::vector<SequenceStep> steps;
  };
  MotionFileLoaders loaders_;
  std::vector<std::unique_ptr<Pose>> poses_;
  std::vector<std::unique_ptr<Sequence>> sequences_;
};
