// meshc: compiles a readable mesh source to the mesh file (".vx4") the engine reads.
// The source format is described in tools/mesh_source.h.
#include "tools/compiler_main.h"
#include "tools/mesh_source.h"

int main(int argc, char** argv) {
  return runCompiler(argc, argv, "meshc", "Compiles a mesh source (meshes, lights, viewers) to a .vx4 mesh file.",
                     compileMeshSource);
}
