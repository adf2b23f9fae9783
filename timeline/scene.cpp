// The scene base and a call's arguments.
#include "timeline/scene.h"

#include <cstring>

#include "core/float_convert.h"
#include "core/report.h"

namespace {
// A null name becomes empty, and any name is cut to its first 31 characters.
std::string clipName(const char* name) { return std::string(name ? name : "").substr(0, kSceneNameMax); }
}  // namespace

Scene::Scene(const char* name) : name_(clipName(name)) {}

void Scene::addFunction(const ExportedFunction& function) {
  if (functionCount_ >= kSceneMaxFunctions)
    reportError("fCount exceeds %d in scene %s", kSceneMaxFunctions, name_.c_str());
  functions_[functionCount_].name = clipName(function.name);
  functions_[functionCount_].function = &function;
  ++functionCount_;
}

const ExportedFunction* Scene::getFunction(const char* name) const {
  for (int i = 0; i < functionCount_; ++i)
    if (functions_[i].name == name) return functions_[i].function;
  return nullptr;
}

// For example, a number of -2.7 gives -2.
int Arguments::integer(const char* name) const { return truncToInt(number(name)); }

float Arguments::numberAt(int position) const {
  const void* p = values_[position];
  return p ? *static_cast<const float*>(p) : 0.0f;
}

const char* Arguments::textAt(int position) const {
  const void* p = values_[position];
  return p ? static_cast<const char*>(p) : "";
}

int Arguments::positionOf(const char* name, ParameterKind kind) const {
  // Both name and kind must match, so a text parameter with the requested number's name is not
  // found and the read is fatal. Only the first parameterCount rows are searched.
  for (std::size_t i = 0; i < function_.parameterCount; ++i) {
    const ParameterSignature& p = function_.parameters[i];
    if (std::strcmp(p.name, name) == 0 && p.kind == kind) return int(i);
  }
  reportError("%s reads the %s %s, which its table row does not give", function_.name,
              kind == ParameterKind::Text ? "text" : "number", name);
}
