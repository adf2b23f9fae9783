// The 3D scene type. One Scene3DStudio is registered with the dispatcher under the name
// "Scene3DStudio": it exports the 3D functions to the timeline and hosts up to 30 named 3D
// scenes, one per line of the scene list. Each hosted scene is itself a Scene3DStudio holding
// what its scene script built: meshes, lights, cameras, fog and particle systems, the active
// lights, the camera in use and the script interpreter's state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/animation_cache.h"
#include "model/scene_content.h"
#include "model/texture_lookup.h"
#include "render/scene_render.h"
#include "scenes/scene_files.h"
#include "timeline/scene.h"

constexpr int kMaxHostedScenes = 30;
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
};

// countObjects' result; vertices and faces count the meshes that are not dummies.
struct ObjectCounts {
  std::size_t meshes = 0, lights = 0, vertices = 0, faces = 0, viewers = 0;
};

class Scene3DStudio : public Scene {
 public:
  explicit Scene3DStudio(const char* name);
  ~Scene3DStudio() override;

  // Hosting (the registered scene).
  // Builds a hosted scene from its script; fatal beyond kMaxHostedScenes.
  void addScene(const char* name, const char* scriptFile, TextureLookup& textures);
  // Hosts every scene of a scene list; a list naming more than kMaxHostedScenes is fatal.
  void addScenes(const char* listFile, TextureLookup& textures);
  // The hosted scene named `name` (ignoring case); fatal "Scene3DStudio: Scene %s not found".
  Scene3DStudio& findScene(const char* name) const;
  int hostedCount() const { return hostedCount_; }
  // The hosted scene at `index` (0 .. hostedCount - 1), in the order they were added.
  Scene3DStudio& hosted(int index) const { return *hosted_.at(std::size_t(index)); }

  // Content (a hosted scene).
  // The first mesh, light or fog object named `name` (ignoring case); fatal when none.
  Object3D& findObject(const char* name) const;
  // The camera in use; fatal when the scene has no viewers or none at the index.
  Viewer& currentViewer();
  void clear();
  // The indices of the active lights, at most kMaxActiveLights (warns when there are more).
  void collectActiveLights();
  ObjectCounts countObjects() const;
  // Builds the meshes' drawing arrays.
  void prepare() override;
  bool hasLights() const { return !activeLights.empty(); }
  // Draws the scene at time t through the current viewer.
  void render(float t, const RenderFrame& frame);

  SceneContent content;
  std::vector<std::int32_t> activeLights;  // light indices; empty when no light is active
  std::int32_t currentViewerIndex = 0;
  std::string scriptName;  // the script last loaded; loading it again does nothing
  // The second and third gate flares and particle systems and stay set; prepare clears the fourth.
  std::uint8_t displaySwitches[4] = {1, 1, 1, 0};
  ScriptState script;
  AnimationCache animationCache{kArchiveMotionFiles};  // the pose and sequence files the figure functions read
  DrawBuffers drawBuffers;        // the drawing's arrays, kept from frame to frame

 private:
  std::array<std::unique_ptr<Scene3DStudio>, kMaxHostedScenes> hosted_;
  int hostedCount_ = 0;
};
