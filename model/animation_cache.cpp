// Pose and sequence files kept per scene, looked up by name.
#include "model/animation_cache.h"

#include <strings.h>

#include "core/report.h"

// Scans the ids in file order and returns the first match, so a duplicated id always resolves to
// its earlier key; an id nobody carries goes to reportError.
std::size_t AnimationCache::Pose::keyIndex(int keyId) const {
  for (std::size_t i = 0; i < file.keyIds.size(); ++i)
    if (file.keyIds[i] == keyId) return i;
  reportError("Pose file %s has no key %d", animFile.c_str(), keyId);
}

const AnimationCache::Pose& AnimationCache::pose(const char* animFile, const SceneContent& scene,
                                                 const char* sceneName) {
  // Lookup ignores case, so "Body.vxa" and "body.VXA" share one entry and the file is read and
  // resolved only once.
  for (const auto& p : poses_)
    if (strcasecmp(p->animFile.c_str(), animFile) == 0) return *p;
  // Each Pose lives on the heap, so references returned earlier stay valid when poses_ grows.
  auto p = std::make_unique<Pose>();
  p->animFile = animFile;
  p->file = loaders_.pose(animFile);
  p->objects.reserve(p->file.objectCount());
  for (const std::string& name : p->file.objectNames) {
    Object3D* object = scene.findObject(name.c_str());
    if (!object) reportError("%s not found in %s", name.c_str(), sceneName);
    // Pushed in file order, so objects[i] pairs with the i-th position of every key in
    // poseObjects.
    p->objects.push_back(object);
  }
  poses_.push_back(std::move(p));
  return *poses_.back();
}

const std::vector<SequenceStep>& AnimationCache::sequence(const char* timeFile) {
  // Same case-blind reuse as pose(); the returned steps stay put while sequences_ grows.
  for (const auto& s : sequences_)
    if (strcasecmp(s->timeFile.c_str(), timeFile) == 0) return s->steps;
  auto s = std::make_unique<Sequence>();
  s->timeFile = timeFile;
  s->steps = loaders_.sequence(timeFile);
  sequences_.push_back(std::move(s));
  return sequences_.back()->steps;
}

// Every reference pose() or sequence() has handed out dangles after this.
void AnimationCache::clear() {
  poses_.clear();
  sequences_.clear();
}
