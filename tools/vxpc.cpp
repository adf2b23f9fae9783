// vxpc: compiles a readable project source to the binary project file.
//   vxpc SOURCE -o OUTPUT
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/project_compiler.h"

int main(int argc, char** argv) {
  if (argc != 4 || std::string(argv[2]) != "-o") {
    std::cerr << "usage: vxpc SOURCE -o OUTPUT\n";
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot open\n";
    return 1;
  }
  const std::string source{std::istreambuf_iterator<char>(in), {}};
  const CompileResult result = compileProjectSource(source, argv[1]);
  for (const auto& e : result.errors) std::cerr << e << "\n";
  if (!result.errors.empty()) return 1;
  std::ofstream out(argv[3], std::ios::binary);
  out.write(reinterpret_cast<const char*>(result.bytes.data()), std::streamsize(result.bytes.size()));
  return out ? 0 : 1;
}
