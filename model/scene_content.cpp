// The objects of a hosted scene and the name lookup over them.
#include "model/scene_content.h"

#include <strings.h>

void SceneContent::clear() {
  particleSystems.clear();  // first: they point at meshes and lights as shapes
  meshes.clear();
  lights.clear();
  viewers.clear();
  fog.reset();
}

Object3D* SceneContent::findObject(const char* name) const {
  for (const auto& m : meshes)
    if (strcasecmp(m->name.c_str(), name) == 0) return m.get();
  for (const auto& l : lights)
    if (strcasecmp(l->name.c_str(), name) == 0) return l.get();
  if (fog && strcasecmp(fog->name.c_str(), name) == 0) return fog.get();
  return nullptr;
}
