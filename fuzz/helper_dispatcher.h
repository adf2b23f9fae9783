// One timeline with the real built-in scene for fuzz targets that load projects: made once, since
// the scene registers its grab texture when made; loading a project replaces the last one's parts.
#pragma once

#include <memory>

#include "scenes/scene_helper.h"
#include "timeline/part_dispatcher.h"

inline PartDispatcher& helperDispatcher() {
  static PartDispatcher* dispatcher = [] {
    auto* d = new PartDispatcher;
    d->addScene(std::make_unique<SceneHelper>());
    return d;
  }();
  return *dispatcher;
}
