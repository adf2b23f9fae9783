// Moves, limb orientation and poses from pose and sequence files.
#include "model/figure_motion.h"

#include <cmath>

#include "core/float_convert.h"

void moveObject(Object3D& object, const Vector& offset) {
  object.resetTransform();
  object.translate(offset);
}

float limbTilt(const Vector& d) {
  const float pi = float(M_PI);
  if (d.x == 0 && d.z == 0) return d.y >= 0 ? 0 : pi;
  if (d.y == 0) return pi / 2;
  const float t = std::atan(std::sqrt(d.z * d.z + d.x * d.x) / d.y);
  return d.y > 0 ? t : t + pi;
}

void orientateLimb(Object3D& limb, const Object3D& joint1, const Object3D& joint2) {
  const Vector mid = (joint1.position + joint2.position) * 0.5f;
  const Vector d = joint1.position - mid;
  // (0, -1, 0) x d. Straight down it vanishes; any level axis turns the limb over, and z is the
  // one the neighbouring directions approach from +x.
  Vector axis = cross({0, -1, 0}, d);
  if (axis.x == 0 && axis.z == 0) axis = {0, 0, 1};
  limb.resetTransform();
  limb.rotateAbout(axis, limbTilt(d));
  limb.translate(mid);
}

void poseObjects(const AnimationCache::Pose& pose, int firstKey, int secondKey, float blend) {
  const Vector* first = pose.file.keyPositions(pose.keyIndex(firstKey));
  const Vector* second = pose.file.keyPositions(pose.keyIndex(secondKey));
  for (std::size_t i = 0; i < pose.objects.size(); ++i) {
    Object3D& object = *pose.objects[i];
    object.resetTransform();
    const Vector p = first[i] * (1 - blend) + second[i] * blend;
    object.position.x = p.x, object.position.y = p.y, object.position.z = p.z;
  }
}

bool sequencePoint(const std::vector<SequenceStep>& steps, float blend, SequencePoint& out) {
  long total = 0;
  for (const SequenceStep& step : steps) total += step.duration;
  if (total <= 0) return false;
  if (!(blend > 0)) blend = 0;
  const float length = float(total);
  long end = 0;
  bool started = false;
  for (const SequenceStep& step : steps) {
    const float stepStart = float(end) / length;
    end += step.duration;
    const float stepEnd = float(end) / length;
    if (!started) out.fromKey = step.key, started = true;
    // A step of no duration cannot hold a blend of 0 or more: it only sets the key to start from.
    if (blend < stepEnd) {
      out.toKey = step.key;
      out.blend = (blend - stepStart) / (stepEnd - stepStart);
      return true;
    }
    out.fromKey = step.key;
  }
  return false;
}

void poseBetweenKeys(AnimationCache& cache, const SceneContent& scene, const char* sceneName, const char* animFile,
                     float firstKey, float secondKey, float blend) {
  poseObjects(cache.pose(animFile, scene, sceneName), truncToInt(firstKey), truncToInt(secondKey), blend);
}

void poseAlongSequence(AnimationCache& cache, const SceneContent& scene, const char* sceneName, const char* timeFile,
                       const char* animFile, float blend) {
  SequencePoint point;
  if (sequencePoint(cache.sequence(timeFile), blend, point))
    poseObjects(cache.pose(animFile, scene, sceneName), point.fromKey, point.toKey, point.blend);
}
