// posec: compiles a readable pose source to the pose file (".va4") the engine reads.
// The source format is described in tools/pose_source.h.
#include "tools/compiler_main.h"
#include "tools/pose_source.h"

int main(int argc, char** argv) {
  return runCompiler(argc, argv, "posec", "Compiles a pose source (joints, numbered keys) to a .va4 pose file.",
                     compilePoseSource);
}
