// What a hosted 3D scene holds: its meshes, lights and cameras in file order, its fog record
// and its particle systems. The mesh-file reader fills it; the scene host owns one per scene.
// An empty list plays the part of an absent array (for example: no viewers defined).
#pragma once

#include <memory>
#include <vector>

#include "model/fog.h"
#include "model/light.h"
#include "model/mesh.h"
#include "model/particle_system.h"
#include "model/viewer.h"

struct SceneContent {
  std::vector<std::unique_ptr<Mesh>> meshes;
  std::vector<std::unique_ptr<Light>> lights;
  std::vector<std::unique_ptr<Viewer>> viewers;
  std::unique_ptr<Fog> fog;
  std::vector<std::unique_ptr<ParticleSystem>> particleSystems;

  // Deletes every object.
  void clear();
  // The first mesh, else light, else fog object named `name` (ignoring case), or null.
  // Viewers and particle systems are not searched.
  Object3D* findObject(const char* name) const;
};
