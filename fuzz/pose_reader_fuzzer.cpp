// Fuzzes the pose-file reader with arbitrary bytes, then poses objects for its names by
// blending its first and last keys, as "animateGlobal" would.
#include <cstddef>
#include <cstdint>

#include "fuzz/fatal_as_exception.h"
#include "model/figure_motion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runRejectingFatal([&] {
    AnimationCache::Pose pose;
    pose.animFile = "fuzz.va4";
    pose.file = readPoseFile(data, size, pose.animFile);
    std::vector<std::unique_ptr<Object3D>> objects;
    for (std::size_t i = 0; i < pose.file.objectCount(); ++i) {
      objects.push_back(std::make_unique<Object3D>(kObjectMesh));
      pose.objects.push_back(objects.back().get());
    }
    if (pose.file.keyCount() == 0) return;
    poseObjects(pose, pose.file.keyIds.front(), pose.file.keyIds.back(), 0.3f);
  });
  return 0;
}
