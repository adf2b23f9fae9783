// The 3D scene host. One Scene3DStudio is registered with the dispatcher under the name
// "Scene3DStudio": it exports the 3D functions to the timeline (scenes/function_table.cpp) and
// hosts up to 30 named 3D scenes (scenes/scene3d.h), one per line of the scene list; each
// function's first argument names the hosted scene it works on.
#pragma once

#include <array>
#include <memory>

#include "model/texture_lookup.h"
#include "scenes/scene3d.h"
#include "timeline/scene.h"

constexpr int kMaxHostedScenes = 30;

class Scene3DStudio : public Scene {
 public:
  explicit Scene3DStudio(const char* name);

  // Builds a hosted scene from its script; fatal beyond kMaxHostedScenes.
  void addScene(const char* name, const char* scriptFile, TextureLookup& textures);
  // Hosts every scene of a scene list; a list naming more than kMaxHostedScenes is fatal.
  void addScenes(const char* listFile, TextureLookup& textures);
  // The hosted scene named `name` (ignoring case); fatal "Scene3DStudio: Scene %s not found".
  Scene3D& findScene(const char* name) const;
  int hostedCount() const { return hostedCount_; }
  // The hosted scene at `index` (0 .. hostedCount - 1), in the order they were added.
  Scene3D& hosted(int index) const { return *hosted_.at(std::size_t(index)); }

 private:
  std::array<std::unique_ptr<Scene3D>, kMaxHostedScenes> hosted_;
  int hostedCount_ = 0;
};

// The hosted scene that a call's "scene" argument names, on the registered host `host`.
Scene3D& calledScene(Scene& host, const Arguments& args);
// The point a call gives in three parameters; fatal when one is not finite or lies beyond
// +-1000000, as a script's values do: `call` names the function in the message.
Vector pointArgument(const Arguments& args, const char* call, const char* x, const char* y, const char* z);
