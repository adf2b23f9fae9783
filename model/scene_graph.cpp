// Parent links of a loaded scene.
#include "model/scene_graph.h"

#include <map>
#include <vector>

#include "core/report.h"

namespace {

void checkDepth(const Object3D& object, const std::string& fileName) {
  int depth = 0;
  // A loop in the parent links pushes the count past kMaxParentDepth, so the report ends the walk
  // instead of letting it run forever.
  for (const Object3D* p = object.parent; p; p = p->parent)
    if (++depth > kMaxParentDepth)
      reportError("%s: the parents of %s form a loop or nest deeper than %d", fileName.c_str(), object.name.c_str(),
                  kMaxParentDepth);
}

}  // namespace

void linkSceneGraph(SceneContent& scene, const std::string& fileName, const char* sceneName) {
  // Placements become relative to the parent's placement as read, whatever the order of the
  // records: a parent linked earlier has already moved its own worldPosition.
  std::vector<Vector> placed(scene.meshes.size());
  // Maps each mesh id to its index. When emplace fails, the id is already taken.
  std::map<std::uint32_t, std::size_t> byId;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    placed[i] = scene.meshes[i]->worldPosition;
    if (!byId.emplace(scene.meshes[i]->id, i).second)
      reportError("%s: the meshes %s and %s share the id %u", fileName.c_str(),
                  scene.meshes[byId[scene.meshes[i]->id]]->name.c_str(), scene.meshes[i]->name.c_str(),
                  unsigned(scene.meshes[i]->id));
  }
  for (const auto& mesh : scene.meshes) {
    // Meshes without a parent keep their placement and stay at the top of the graph.
    if (mesh->parentId == kObjectNoParent) continue;
    const auto parent = byId.find(mesh->parentId);
    if (parent == byId.end())
      reportError("%s: the parent %u of mesh %s is no mesh of the file", fileName.c_str(), unsigned(mesh->parentId),
                  mesh->name.c_str());
    mesh->parent = scene.meshes[parent->second].get();
    // Shifts the script transform by minus the parent's placement as it was read. A child read at
    // (10, 0, 0) under a parent read at (4, 0, 0) is moved by (-4, 0, 0).
    mesh->translate(-placed[parent->second]);
  }
  if (!scene.lights.empty()) {
    const char* const rootName = "DummySceneRoot";
    Object3D* root = scene.findObject(rootName);
    if (!root) reportError("%s not found in %s", rootName, sceneName);
    // Every light gets this parent, whatever parentId it holds.
    for (const auto& light : scene.lights) light->parent = root;
  }
  // The depth checks run only after every link is in place, so loops are found whatever order the
  // records came in.
  for (const auto& mesh : scene.meshes) checkDepth(*mesh, fileName);
  for (const auto& light : scene.lights) checkDepth(*light, fileName);
}
