// The part dispatcher: scene registry and the per-frame run.
#include "timeline/part_dispatcher.h"

#include <strings.h>

#include <utility>

#include "core/report.h"

PartDispatcher::PartDispatcher(ProjectHooks hooks) : hooks_(hooks) {}

PartDispatcher::~PartDispatcher() = default;

void PartDispatcher::addScene(std::unique_ptr<Scene> scene) {
  if (sceneCount_ >= kMaxScenes) reportError("sCount exceeds 40 in PartDispatcher!");
  for (int i = 0; i < sceneCount_; ++i)
    if (strcasecmp(scenes_[i]->name(), scene->name()) == 0) reportError("Duplicated scene name %s", scene->name());
  scenes_[sceneCount_++] = std::move(scene);
}

Scene& PartDispatcher::getSceneByName(const char* name) const {
  Scene* found = nullptr;
  for (int i = 0; i < sceneCount_; ++i)
    if (strcasecmp(scenes_[i]->name(), name) == 0) found = scenes_[i].get();
  if (!found) reportError("Scene %s not found", name);
  return *found;
}

const ExportedFunction* getFunctionByName(const Scene* scene, const char* name) {
  if (!scene) reportError("getFunctionByName scene==NULL");
  const ExportedFunction* f = scene->getFunction(name);
  if (!f) reportError("function %s not found", name);
  return f;
}

void PartDispatcher::start(const FrameContext& frame) {
  if (startOffset_ >= endTime_) reportError("Starting after end!");
  // Parts already over at the offset run once at their middle, so the state they set up exists.
  for (auto& part : parts_)
    if (part->start + part->duration <= startOffset_) part->run(part->start + part->duration / 2, frame);
}

void PartDispatcher::run(const FrameContext& frame) {
  const float t = frame.demoTime;
  if (t < 0) return;
  if (t >= endTime_ && hooks_.requestQuit) hooks_.requestQuit();

  const std::size_t count = parts_.size();
  while (firstLive_ < count && parts_[firstLive_]->hasEndedAt(t)) ++firstLive_;

  Part* active[kMaxActiveParts];
  int activeCount = 0;
  for (std::size_t i = firstLive_; i < count && parts_[i]->start <= t; ++i) {
    if (parts_[i]->hasEndedAt(t)) continue;
    if (activeCount == kMaxActiveParts) break;  // further parts wait for a free entry
    active[activeCount++] = parts_[i].get();
  }
  // Stable exchange sort by priority: equal priorities keep project order.
  for (int pass = 0; pass < activeCount; ++pass)
    for (int i = 0; i + 1 < activeCount - pass; ++i)
      if (active[i]->priority > active[i + 1]->priority) std::swap(active[i], active[i + 1]);
  for (int i = 0; i < activeCount; ++i) active[i]->run(t, frame);
}
