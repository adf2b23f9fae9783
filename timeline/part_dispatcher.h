// The timeline engine: owns the registered scenes and the project's parts, resolves the
// names the project uses, and each frame runs the parts active at the demo time in
// priority order (lower priorities first, so higher ones draw on top).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "timeline/part.h"
#include "timeline/scene.h"

constexpr int kMaxScenes = 40;
constexpr int kMaxActiveParts = 16;

// What the project header hands on: the song to load and the clock's start offset.
struct ProjectHooks {
  void (*loadSong)(const char* fileName) = nullptr;
  void (*setStartOffset)(float seconds) = nullptr;
  void (*requestQuit)() = nullptr;
};

class PartDispatcher {
 public:
  explicit PartDispatcher(ProjectHooks hooks = {});
  ~PartDispatcher();

  void addScene(std::unique_ptr<Scene> scene);
  Scene& getSceneByName(const char* name) const;

  void loadProject(const char* fileName);
  // Parses a project from bytes; `fileName` names it in messages.
  void loadProjectBytes(const unsigned char* data, std::size_t size, const char* fileName);

  // Runs the parts already over at the start offset once, at their middle.
  void start(const FrameContext& frame);
  // One frame at frame.demoTime; the frame goes on to every call.
  void run(const FrameContext& frame);

  float endTime() const { return endTime_; }
  float startOffset() const { return startOffset_; }
  const std::vector<std::unique_ptr<Part>>& parts() const { return parts_; }
  int sceneCount() const { return sceneCount_; }
  std::size_t firstLive() const { return firstLive_; }

 private:
  ProjectHooks hooks_;
  std::unique_ptr<Scene> scenes_[kMaxScenes];
  int sceneCount_ = 0;
  std::vector<std::unique_ptr<Part>> parts_;
  std::size_t firstLive_ = 0;
  float endTime_ = 0, startOffset_ = 0;
};

const ExportedFunction* getFunctionByName(const Scene* scene, const char* name);
