// Argument handling, reading the source and writing the output of the small compilers.
#include "tools/compiler_main.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

int runCompiler(int argc, char** argv, const char* program, const char* description, SourceCompiler compile) {
  const std::string usage = std::string("usage: ") + program + " SOURCE -o OUTPUT\n";
  std::string source, output;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << usage << description << "\nErrors are printed as FILE:LINE: message; the exit code is then 1.\n";
      return 0;
    }
    if (arg == "-o" && i + 1 < argc && output.empty()) {
      output = argv[++i];
    } else if (source.empty() && !arg.empty() && arg[0] != '-') {
      source = arg;
    } else {
      std::cerr << program << ": unexpected argument '" << arg << "'\n" << usage;
      return 2;
    }
  }
  if (source.empty() || output.empty()) {
    std::cerr << usage;
    return 2;
  }
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << source << ":0: cannot open\n";
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const CompileResult result = compile(text, source);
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
