// The 3D scene host.
#include "scenes/scene3d_studio.h"

#include <strings.h>

#include <cmath>

#include "core/report.h"
#include "scenes/function_table.h"
#include "scenes/scene_list.h"
#include "scenes/scene_script.h"

Scene3DStudio::Scene3DStudio(const char* name) : Scene(name) { registerFunctions(*this, scene3DStudioFunctions()); }

// Only the slot count is checked here; another scene of the same name can still be added.
void Scene3DStudio::addScene(const char* name, const char* scriptFile, TextureLookup& textures) {
  // The check runs before the script is read, so a 31st scene fails without loading anything.
  if (hostedCount_ >= kMaxHostedScenes)
    reportError("Scene3DStudio: cannot host scene %s, at most %d scenes can be hosted", name, kMaxHostedScenes);
  auto scene = std::make_unique<Scene3D>(name);
  loadScript(*scene, scriptFile, textures);
  // Slots fill from 0 in call order, which is the order hosted(index) returns them.
  hosted_[std::size_t(hostedCount_++)] = std::move(scene);
}

void Scene3DStudio::addScenes(const char* listFile, TextureLookup& textures) {
  const std::vector<SceneListEntry> entries = readSceneList(listFile);
  // The list is checked against the slots still free, so it is refused before any of its scenes is
  // built: with 25 hosted, a list of 6 fails.
  if (entries.size() > std::size_t(kMaxHostedScenes - hostedCount_))
    reportError("%s names %zu scenes; at most %d can be hosted", listFile, entries.size(), kMaxHostedScenes);
  for (const SceneListEntry& e : entries) addScene(e.name.c_str(), e.script.c_str(), textures);
}

Scene3D& Scene3DStudio::findScene(const char* name) const {
  // A linear search in the order the scenes were added; when names differ only in case, the first
  // added wins.
  for (int i = 0; i < hostedCount_; ++i)
    if (strcasecmp(hosted_[std::size_t(i)]->name(), name) == 0) return *hosted_[std::size_t(i)];
  reportError("Scene3DStudio: Scene %s not found", name);
}

Scene3D& calledScene(Scene& host, const Arguments& args) {
  // The cast holds only when `host` really is a Scene3DStudio.
  return static_cast<Scene3DStudio&>(host).findScene(args.text("scene"));
}

Vector pointArgument(const Arguments& args, const char* call, const char* x, const char* y, const char* z) {
  float v[3];
  const char* names[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    v[i] = args.number(names[i]);
    // The test is a negated <= so that NaN, for which every comparison is false, is refused along
    // with the infinities.
    if (!(std::fabs(v[i]) <= kScriptValueMax))
      reportError("Scene3DStudio.%s: %s %g lies beyond +-1000000", call, names[i], double(v[i]));
  }
  return {v[0], v[1], v[2]};
}
