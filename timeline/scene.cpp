// The scene base.
#include "timeline/scene.h"

#include "core/report.h"

namespace {
std::string clipName(const char* name) { return std::string(name ? name : "").substr(0, kSceneNameMax); }
}  // namespace

Scene::Scene(const char* name) : name_(clipName(name)) {}

void Scene::addFunction(SceneFunction function, const char* name) {
  if (functionCount_ >= kSceneMaxFunctions)
    reportError("fCount exceeds %d in scene %s", kSceneMaxFunctions, name_.c_str());
  functions_[functionCount_].name = clipName(name);
  functions_[functionCount_].function = function;
  ++functionCount_;
}

SceneFunction Scene::getFunction(const char* name) const {
  for (int i = 0; i < functionCount_; ++i)
    if (functions_[i].name == name) return functions_[i].function;
  return nullptr;
}

float argFloat(const void* const* args, int index) {
  const void* p = args[index];
  return p ? *static_cast<const float*>(p) : 0.0f;
}

const char* argText(const void* const* args, int index) {
  const void* p = args[index];
  return p ? static_cast<const char*>(p) : "";
}
