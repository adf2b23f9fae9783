// phonc: compiles the readable phoneme table source into the binary phoneme table.
//   phonc SOURCE -o OUTPUT
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/phoneme_source.h"

int main(int argc, char** argv) {
  if (argc != 4 || std::string(argv[2]) != "-o") {
    std::fprintf(stderr, "usage: phonc SOURCE -o OUTPUT\n");
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s:0: cannot open\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    const std::vector<unsigned char> bytes = compilePhonemeSource(text.str(), argv[1]);
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "%s:0: cannot write\n", argv[3]);
      std::remove(argv[3]);
      return 1;
    }
  } catch (const PhonemeSourceError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
