// texc: compiles a readable texture source to the binary description file.
//
//   texc SOURCE -o OUTPUT
// The source format is described in tools/texture_source.h. Errors are printed as
// "FILE:LINE: message"; the exit code is then 1 and no output is written.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/texture_source.h"

int main(int argc, char** argv) {
  if (argc != 4 || std::strcmp(argv[2], "-o") != 0) {
    std::cerr << "usage: texc SOURCE -o OUTPUT\n";
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ":0: cannot open\n";
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const TextureCompileResult result = compileTextureSource(source, argv[1]);
  for (const std::string& e : result.errors) std::cerr << e << "\n";
  if (!result.errors.empty()) return 1;

  std::ofstream out(argv[3], std::ios::binary);
  out.write(reinterpret_cast<const char*>(result.bytes.data()), std::streamsize(result.bytes.size()));
  out.close();
  if (!out) {
    std::cerr << argv[3] << ":0: cannot write\n";
    std::remove(argv[3]);
    return 1;
  }
  return 0;
}
