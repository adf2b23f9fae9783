// meshc: compiles a readable mesh source to the mesh file (".vx4") the engine reads.
// The source format is described in tools/mesh_source.h.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/mesh_source.h"

namespace {

const char* const kUsage = "usage: meshc SOURCE -o OUTPUT\n";

}  // namespace

int main(int argc, char** argv) {
  std::string source, output;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << "Compiles a mesh source (meshes, lights, viewers) to a .vx4 mesh file.\n"
                << "Errors are printed as FILE:LINE: message; the exit code is then 1.\n";
      return 0;
    }
    if (arg == "-o" && i + 1 < argc && output.empty()) {
      output = argv[++i];
    } else if (source.empty() && !arg.empty() && arg[0] != '-') {
      source = arg;
    } else {
      std::cerr << "meshc: unexpected argument '" << arg << "'\n" << kUsage;
      return 2;
    }
  }
  if (source.empty() || output.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << source << ":0: cannot open\n";
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const MeshCompileResult result = compileMeshSource(text, source);
  for (const std::string& e : result.errors) std::cerr << e << "\n";
  if (!result.errors.empty()) return 1;
  std::ofstream out(output, std::ios::binary);
  out.write(reinterpret_cast<const char*>(result.bytes.data()), std::streamsize(result.bytes.size()));
  out.close();
  if (!out) {
    std::cerr << output << ":0: cannot write\n";
    std::remove(output.c_str());
    return 1;
  }
  return 0;
}
