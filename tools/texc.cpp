// texc: compiles a readable texture source to the binary description file.
// The source format is described in tools/texture_source.h.
#include "tools/compiler_main.h"
#include "tools/texture_source.h"

int main(int argc, char** argv) {
  return runCompiler(argc, argv, "texc", "Compiles a texture source to a .tex description file.",
                     compileTextureSource);
}
