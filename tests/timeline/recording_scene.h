// Test helpers for the timeline: a scene whose functions record what they receive, and
// projects compiled from readable source.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "timeline/part_dispatcher.h"
#include "tools/project_compiler.h"

struct Invocation {
  std::string scene, function;
  float partTime = 0;
  int argCount = 0;                // leading non-null argument pointers
  std::vector<float> floats;       // "floats": every argument read as a float
  std::vector<std::string> texts;  // "texts": every argument read as a text
};

inline std::vector<Invocation>& invocations() {
  static std::vector<Invocation> log;
  return log;
}

// Exports "floats" and "texts"; each records its scene, part time and arguments.
class RecordingScene : public Scene {
 public:
  explicit RecordingScene(const char* name) : Scene(name) {
    for (const ExportedFunction& f : kRows) addFunction(f);
  }

 private:
  // They take whatever a call gives, so they name no parameters and read by position.
  template <bool kTexts>
  static void record(Scene& scene, const SceneCall& call) {
    Invocation inv;
    inv.scene = scene.name();
    inv.function = kTexts ? "texts" : "floats";
    inv.partTime = call.partTime;
    while (inv.argCount < kMaxCallParameters && call.args.given(inv.argCount)) ++inv.argCount;
    for (int i = 0; i < inv.argCount; ++i) {
      if (kTexts)
        inv.texts.push_back(call.args.textAt(i));
      else
        inv.floats.push_back(call.args.numberAt(i));
    }
    invocations().push_back(inv);
  }
  static inline const ExportedFunction kRows[] = {{"floats", &record<false>, {}}, {"texts", &record<true>, {}}};
};

inline std::vector<unsigned char> compileProject(const std::string& source) {
  const CompileResult result = compileProjectSource(source, "test.vxps");
  for (const auto& e : result.errors) ADD_FAILURE() << e;
  return result.bytes;
}

// A dispatcher with the scene "SceneHelper" registered and the project loaded.
inline std::unique_ptr<PartDispatcher> loadProject(const std::vector<unsigned char>& bytes,
                                                   ProjectHooks hooks = {}) {
  auto d = std::make_unique<PartDispatcher>(hooks);
  d->addScene(std::make_unique<RecordingScene>("SceneHelper"));
  d->loadProjectBytes(bytes.data(), bytes.size(), "test.vxp");
  invocations().clear();
  return d;
}
