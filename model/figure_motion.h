// What the timeline's figure functions do to the objects of a scene: "move" displaces an
// object, "orientate" stretches a limb between two joints, "animateGlobal" poses the joints of a
// pose file by blending two of its keys, and "animateSequence" walks a sequence of steps with
// one parameter from 0 to 1. Each call rebuilds the transforms it sets, every frame.
#pragma once

#include <vector>

#include "model/animation_cache.h"
#include "model/object3d.h"
#include "model/scene_content.h"
#include "model/sequence_file.h"

// Displaces `object` by `offset` from its position; earlier moves and orientations are dropped.
void moveObject(Object3D& object, const Vector& offset);

// The angle in radians from straight up (+y) to `d`: 0 straight up, pi straight down.
float limbTilt(const Vector& d);
// Turns `limb` about its position so that its +y axis points from the midpoint of the joints'
// positions towards `joint1`, then moves it by that midpoint (a limb whose position is the
// origin ends centred between the joints).
void orientateLimb(Object3D& limb, const Object3D& joint1, const Object3D& joint2);

// Sets every object of `pose` to its position at key `firstKey` x (1 - blend) + its position at
// key `secondKey` x blend. Keys are found by id; one the file lacks is fatal.
void poseObjects(const AnimationCache::Pose& pose, int firstKey, int secondKey, float blend);

// Where a sequence parameter falls: the keys of the step holding it and how far into the step.
struct SequencePoint {
  int fromKey = 0;
  int toKey = 0;
  float blend = 0;
};
// The point of `steps` at `blend` (0 to 1 over all steps; below 0 counts as 0). False when
// blend is at or beyond 1 or the steps last no time at all: nothing is posed then.
bool sequencePoint(const std::vector<SequenceStep>& steps, float blend, SequencePoint& out);

// "animateGlobal": poses the scene's objects from the pose file `animFile` (timeline values:
// keys truncated to integers).
void poseBetweenKeys(AnimationCache& cache, const SceneContent& scene, const char* sceneName, const char* animFile,
                     float firstKey, float secondKey, float blend);
// "animateSequence": poses the scene's objects at `blend` through the sequence file
// `timeFile` and the pose file `animFile`.
void poseAlongSequence(AnimationCache& cache, const SceneContent& scene, const char* sceneName, const char* timeFile,
                       const char* animFile, float blend);
