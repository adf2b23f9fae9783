// One hosted 3D scene: what its scene script built (meshes, lights, cameras, fog and particle
// systems), the active lights, the camera in use, the script interpreter's state and the pose
// files the figure functions read. The host (scenes/scene3d_studio.h) keeps one per line of the
// scene list; the script reader (scenes/scene_script.h) fills it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/animation_cache.h"
#include "model/scene_content.h"
#include "render/scene_render.h"
#include "scenes/scene_files.h"

constexpr int kMaxActiveLights = 8;

enum ParseState : std::int32_t {
  kParseWorld = 0,
  kParseLightBlock = 1,
  kParseMeshBlock = 2,
  kParseViewerBlock = 3,
  kParseParticleBlock = 4,
};

// What the script interpreter keeps between lines: the block it is in and the objects the
// block's header selected (every keyword line of the block applies to all of them).
struct ScriptState {
  std::int32_t parseState = kParseWorld;
  std::vector<Mesh*> meshes;
  std::vector<Light*> lights;
  std::vector<Viewer*> viewers;
  std::int32_t currentParticleSystem = -1;  // the system a "particle" block addresses
  bool hasParticleArray = false;  // "createparticles" made the scene's systems (perhaps none)
  bool hasMeshFile = false;       // "load3ds" has read a mesh file
};

// countObjects' result; vertices and faces count the meshes that are not dummies.
struct ObjectCounts {
  std::size_t meshes = 0, lights = 0, vertices = 0, faces = 0, viewers = 0;
};

class Scene3D {
 public:
  // Names keep at most 31 characters, as the timeline's scene names do.
  explicit Scene3D(const char* name);
  Scene3D(const Scene3D&) = delete;
  Scene3D& operator=(const Scene3D&) = delete;

  const char* name() const { return name_.c_str(); }
  // The first mesh, light or fog object named `name` (ignoring case); fatal when none.
  Object3D& findObject(const char* name) const;
  // The camera in use; fatal when the scene has no viewers or none at the index.
  Viewer& currentViewer();
  void clear();
  // The indices of the active lights, at most kMaxActiveLights (warns when there are more).
  void collectActiveLights();
  ObjectCounts countObjects() const;
  // Builds the meshes' drawing arrays.
  void prepare();
  bool hasLights() const { return !activeLights.empty(); }
  // Draws the scene at time t through the current viewer.
  void render(float t, const RenderFrame& frame);
  // Changes the scene as render does, drawing nothing (a frame that is not drawn).
  void advance(float t, const RenderFrame& frame);

  SceneContent content;
  std::vector<std::int32_t> activeLights;  // light indices; empty when no light is active
  std::int32_t currentViewerIndex = 0;
  std::string scriptName;  // the script last loaded; loading it again does nothing
  // The second and third gate flares and particle systems and stay set; prepare clears the fourth.
  std::uint8_t displaySwitches[4] = {1, 1, 1, 0};
  ScriptState script;
  AnimationCache animationCache{kArchiveMotionFiles};  // the pose and sequence files the figure functions read
  DrawBuffers drawBuffers;  // the drawing's arrays, kept from frame to frame

 private:
  std::string name_;
};
