// vxpc: compiles a readable project source to the binary project file.
//   vxpc SOURCE -o OUTPUT [-I DIR]...
#include "tools/compiler_main.h"
#include "tools/project_compiler.h"

namespace {

CompilerRun compile(const std::string& text, const CommandLine& line) {
  return singleOutput(compileProjectSource(text, line.source, line.values("-I")), line);
}

}  // namespace

int main(int argc, char** argv) {
  return runCompiler(argc, argv,
                     {"vxpc", " [-I DIR]...",
                      "Compiles a project (timeline) source to the .vxp project file; files it names (timings)\n"
                      "are looked for in each DIR, then beside the source.",
                      {"-I"}, {}, compile});
}
