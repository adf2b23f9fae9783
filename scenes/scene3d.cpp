// A hosted 3D scene.
#include "scenes/scene3d.h"

#include "core/report.h"
#include "timeline/scene.h"

Scene3D::Scene3D(const char* name) : name_(std::string(name ? name : "").substr(0, kSceneNameMax)) {}

Object3D& Scene3D::findObject(const char* name) const {
  Object3D* object = content.findObject(name);
  if (!object) reportError("%s not found in %s", name, this->name());
  return *object;
}

Viewer& Scene3D::currentViewer() {
  if (content.viewers.empty()) reportError("Scene %s: no viewers defined!", name());
  // Any index outside the list, however far, is reported like the one just past the end.
  if (currentViewerIndex < 0 || std::size_t(currentViewerIndex) >= content.viewers.size())
    reportError("Scene %s: viewer[%d] not defined!", name(), currentViewerIndex);
  return *content.viewers[std::size_t(currentViewerIndex)];
}

void Scene3D::clear() {
  // The interpreter's lists and the cached pose files point into the content.
  script.meshes.clear();
  script.lights.clear();
  script.viewers.clear();
  script.currentParticleSystem = -1;
  script.hasParticleArray = false;
  animationCache.clear();
  content.clear();
}

void Scene3D::collectActiveLights() {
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

ObjectCounts Scene3D::countObjects() const {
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
void Scene3D::prepare() {
  if (content.meshes.empty()) return;
  for (const auto& mesh : content.meshes) mesh->prepareArrays();
  displaySwitches[3] = 0;
}

void Scene3D::render(float t, const RenderFrame& frame) {
  renderScene(content, currentViewer(), hasLights(), t, frame, drawBuffers);
}

void Scene3D::advance(float t, const RenderFrame& frame) { advanceScene(content, currentViewer(), t, frame); }
