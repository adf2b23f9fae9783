// phonc: compiles the readable phoneme table source into the binary phoneme table.
// The source format is described in tools/phoneme_source.h.
#include "tools/compiler_main.h"
#include "tools/phoneme_source.h"

namespace {

CompileResult compile(const std::string& source, const std::string& fileName) {
  CompileResult result;
  try {
    result.bytes = compilePhonemeSource(source, fileName);
  } catch (const PhonemeSourceError& e) {
    result.errors.push_back(e.what());
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  return runCompiler(argc, argv, "phonc", "Compiles a phoneme table source to the phoneme table (data\\speak.dat).",
                     compile);
}
