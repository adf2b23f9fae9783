// The scene base through which scenes export named functions to the timeline.
// A scene has a name (compared ignoring case) and a table of at most 40 functions
// (names compared exactly). The dispatcher owns registered scenes and deletes them
// through this base.
//
// A scene exports a function with one row (ExportedFunction): the name the timeline calls it
// by, the function, and its parameters' names and kinds in the order a call gives them. The
// function reads its arguments by those names.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "timeline/frame_context.h"

class Scene;
struct ExportedFunction;

constexpr int kSceneMaxFunctions = 40;
constexpr int kSceneNameMax = 31;      // characters kept of a scene or function name
constexpr int kMaxCallParameters = 9;  // the fixed argument array of every call

enum class ParameterKind { Number, Text };

struct ParameterSignature {
  const char* name = nullptr;
  ParameterKind kind = ParameterKind::Number;
};

// A call's arguments. Values arrive by position: a pointer to a float (parameter kinds 0 to 3)
// or to a NUL-terminated text (kind 4); a call with fewer parameters than the function reads
// yields 0 / "". A scene function reads them by its parameters' names; naming a parameter its
// row lacks, or reading a text as a number, is fatal.
class Arguments {
 public:
  Arguments(const ExportedFunction& function, const void* const* values) : function_(function), values_(values) {}

  float number(const char* name) const { return numberAt(positionOf(name, ParameterKind::Number)); }
  // The number truncated toward zero as the C cast does, but defined for any value.
  int integer(const char* name) const;
  const char* text(const char* name) const { return textAt(positionOf(name, ParameterKind::Text)); }

  // By position, for functions that take whatever a call gives (recorders in tests).
  float numberAt(int position) const;
  const char* textAt(int position) const;
  bool given(int position) const { return values_[position] != nullptr; }

 private:
  int positionOf(const char* name, ParameterKind kind) const;
  const ExportedFunction& function_;
  const void* const* values_;
};

// What a scene function receives each time its call runs.
struct SceneCall {
  const FrameContext& frame;
  float partTime;
  Arguments args;
};

using SceneFunction = void (*)(Scene& scene, const SceneCall& call);

struct ExportedFunction {
  // More than kMaxCallParameters parameters do not compile in a constexpr table.
  constexpr ExportedFunction(const char* n, SceneFunction f, std::initializer_list<ParameterSignature> ps)
      : name(n), function(f), parameterCount(ps.size()) {
    if (ps.size() > std::size_t(kMaxCallParameters)) throw "a call gives at most 9 parameters";
    std::size_t i = 0;
    for (const ParameterSignature& p : ps) parameters[i++] = p;
  }

  // Runs the function on the values a call evaluated, in parameter order.
  void call(Scene& scene, const FrameContext& frame, float partTime, const void* const* values) const {
    function(scene, SceneCall{frame, partTime, Arguments(*this, values)});
  }

  const char* name;
  SceneFunction function;
  ParameterSignature parameters[kMaxCallParameters] = {};
  std::size_t parameterCount;
};

class Scene {
 public:
  explicit Scene(const char* name);
  virtual ~Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Runs once after every scene has been created and before any is registered.
  virtual void prepare() {}

  // Registers the row under its name; the row must outlive the scene.
  void addFunction(const ExportedFunction& function);
  const ExportedFunction* getFunction(const char* name) const;
  const char* name() const { return name_.c_str(); }
  int functionCount() const { return functionCount_; }

 private:
  struct Entry {
    std::string name;
    const ExportedFunction* function = nullptr;
  };
  std::string name_;
  Entry functions_[kSceneMaxFunctions];
  int functionCount_ = 0;
};
