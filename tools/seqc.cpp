// seqc: compiles a readable sequence source to the sequence file (".vt4") the engine reads.
// The source format is described in tools/sequence_source.h.
#include "tools/compiler_main.h"
#include "tools/sequence_source.h"

int main(int argc, char** argv) {
  return runCompiler(argc, argv, "seqc", "Compiles a sequence source (steps of duration and key) to a .vt4 file.",
                     compileSequenceSource);
}
