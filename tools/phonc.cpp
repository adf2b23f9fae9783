// phonc: compiles the readable phoneme table source into the binary phoneme table.
// The source format is described in tools/phoneme_source.h.
#include "tools/compiler_main.h"
#include "tools/phoneme_source.h"

int main(int argc, char** argv) {
  return runCompiler(argc, argv, "phonc", "Compiles a phoneme table source to the phoneme table (data\\speak.dat).",
                     compilePhonemeSource);
}
