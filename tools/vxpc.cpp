// vxpc: compiles a readable project source to the binary project file.
//   vxpc SOURCE -o OUTPUT [-I DIR]...
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/project_compiler.h"

int main(int argc, char** argv) {
  const char* usage = "usage: vxpc SOURCE -o OUTPUT [-I DIR]...\n";
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::cout << usage
              << "Compiles a project (timeline) source to the .vxp project file; files it names (timings)\n"
                 "are looked for in each DIR, then beside the source. Errors are printed as FILE:LINE: message;\n"
                 "the exit code is then 1.\n";
    return 0;
  }
  std::vector<std::string> searchDirs;
  for (int i = 4; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "-I") searchDirs.push_back(argv[i + 1]);
  if (argc < 4 || argc % 2 != 0 || std::string(argv[2]) != "-o" || searchDirs.size() != std::size_t(argc - 4) / 2) {
    std::cerr << usage;
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot open\n";
    return 1;
  }
  const std::string source{std::istreambuf_iterator<char>(in), {}};
  const CompileResult result = compileProjectSource(source, argv[1], searchDirs);
  for (const auto& e : result.errors) std::cerr << e << "\n";
  if (!result.errors.empty()) return 1;
  std::ofstream out(argv[3], std::ios::binary);
  out.write(reinterpret_cast<const char*>(result.bytes.data()), std::streamsize(result.bytes.size()));
  return out ? 0 : 1;
}
