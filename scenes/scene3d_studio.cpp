// The 3D scene host.
#include "scenes/scene3d_studio.h"

#include <strings.h>

#include "app/scene_list.h"
#include "core/report.h"
#include "scenes/figure_functions.h"
#include "scenes/function_signatures.h"
#include "scenes/scene3d_functions.h"
#include "scenes/scene_script.h"

Scene3DStudio::Scene3DStudio(const char* name) : Scene(name) {
  registerFunctions(*this, kScene3DStudioFunctions,
                    {animate, executeScript, move, orientate, animateGlobal, animateSequence});
}

Scene3DStudio::~Scene3DStudio() { clear(); }

void Scene3DStudio::addScene(const char* name, const char* scriptFile, TextureLookup& textures) {
  if (hostedCount_ >= kMaxHostedScenes)
    reportError("Scene3DStudio: cannot host scene %s, at most %d scenes can be hosted", name, kMaxHostedScenes);
  auto scene = std::make_unique<Scene3DStudio>(name);
  loadScript(*scene, scriptFile, textures);
  hosted_[std::size_t(hostedCount_++)] = std::move(scene);
}

void Scene3DStudio::addScenes(const char* listFile, TextureLookup& textures) {
  const std::vector<SceneListEntry> entries = readSceneList(listFile);
  if (entries.size() > std::size_t(kMaxHostedScenes - hostedCount_))
    reportError("%s names %zu scenes; at most %d can be hosted", listFile, entries.size(), kMaxHostedScenes);
  for (const SceneListEntry& e : entries) addScene(e.name.c_str(), e.script.c_str(), textures);
}

Scene3DStudio& Scene3DStudio::findScene(const char* name) const {
  for (int i = 0; i < hostedCount_; ++i)
    if (strcasecmp(hosted_[std::size_t(i)]->name(), name) == 0) return *hosted_[std::size_t(i)];
  reportError("Scene3DStudio: Scene %s not found", name);
}

Object3D& Scene3DStudio::findObject(const char* name) const {
  Object3D* object = content.findObject(name);
  if (!object) reportError("%s not found in %s", name, this->name());
  return *object;
}

Viewer& Scene3DStudio::currentViewer() {
  if (content.viewers.empty()) reportError("Scene %s: no viewers defined!", name());
  // Any index outside the list, however far, is reported like the one just past the end.
  if (currentViewerIndex < 0 || std::size_t(currentViewerIndex) >= content.viewers.size())
    reportError("Scene %s: viewer[%d] not defined!", name(), currentViewerIndex);
  return *content.viewers[std::size_t(currentViewerIndex)];
}

void Scene3DStudio::clear() {
  // The interpreter's lists and the cached pose files point into the content.
  script.meshes.clear();
  script.lights.clear();
  script.viewers.clear();
  script.currentParticleSystem = -1;
  animationCache.clear();
  content.clear();
}

void Scene3DStudio::collectActiveLights() {
  activeLights.clear();
  int count = 0;
  for (const auto& light : content.lights)
    if (light->active && light->type == kObjectLight) ++count;
  if (count > kMaxActiveLights) {
    reportWarning("Scene %s: %d active lights (%d allowed)!", name(), count, kMaxActiveLights);
    count = kMaxActiveLights;
  }
  for (std::size_t i = 0; i < content.lights.size() && int(activeLights.size()) < count; ++i)
    if (content.lights[i]->active && content.lights[i]->type == kObjectLight) activeLights.push_back(std::int32_t(i));
}

ObjectCounts Scene3DStudio::countObjects() const {
  ObjectCounts c;
  c.meshes = content.meshes.size();
  c.lights = content.lights.size();
  c.viewers = content.viewers.size();
  for (const auto& mesh : content.meshes) {
    if (mesh->isDummy()) continue;
    c.vertices += mesh->vertices.size();
    c.faces += mesh->faces.size();
  }
  return c;
}

// Meshes from mesh files carry their texture coordinates in their vertices, so there is no
// separate coordinate table to copy in.
void Scene3DStudio::prepare() {
  if (content.meshes.empty()) return;
  for (const auto& mesh : content.meshes) mesh->prepareArrays();
  displaySwitches[3] = 0;
}

void Scene3DStudio::render(float t, const RenderFrame& frame) {
  renderScene(content, currentViewer(), hasLights(), t, frame, drawBuffers);
}
