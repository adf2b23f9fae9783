// The scene base through which scenes export named functions to the timeline.
// A scene has a name (compared ignoring case) and a table of at most 40 functions
// (names compared exactly). The dispatcher owns registered scenes and deletes them
// through this base.
#pragma once

#include <string>

class Scene;

// Arguments arrive by position: a pointer to a float (parameter kinds 0 to 3) or to a
// NUL-terminated text (kind 4). Read them with argFloat / argText.
using SceneFunction = void (*)(Scene& scene, float partTime, const void* const* args);

constexpr int kSceneMaxFunctions = 40;
constexpr int kSceneNameMax = 31;  // characters kept of a scene or function name

class Scene {
 public:
  explicit Scene(const char* name);
  virtual ~Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Runs once after every scene has been created and before any is registered.
  virtual void prepare() {}

  void addFunction(SceneFunction function, const char* name);
  SceneFunction getFunction(const char* name) const;
  const char* name() const { return name_.c_str(); }
  int functionCount() const { return functionCount_; }

 private:
  struct Entry {
    std::string name;
    SceneFunction function = nullptr;
  };
  std::string name_;
  Entry functions_[kSceneMaxFunctions];
  int functionCount_ = 0;
};

// Argument accessors: a call with fewer parameters than the function reads yields 0 / "".
float argFloat(const void* const* args, int index);
const char* argText(const void* const* args, int index);
