// Fuzzes the archive: opens arbitrary bytes as an image, then opens every entry named in
// its directory and reads it line by line, byte by byte and whole.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fatal_as_exception.h"
#include "pak/pak.h"

namespace {

// The names the directory claims, skipping those that could reach files outside the archive.
std::vector<std::string> directoryNames(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> names;
  if (size < 2) return names;
  const int count = std::int16_t(data[0] | data[1] << 8);
  for (int i = 0; i < count && 2 + std::size_t(kPakDirectoryRowSize) * (i + 1) <= size; ++i) {
    const char* row = reinterpret_cast<const char*>(data + 2 + kPakDirectoryRowSize * i);
    const std::string name(row, strnlen(row, kPakNameSize - 1));
    if (name.empty() || name.find("..") != std::string::npos || name[0] == '/' || name[0] == '\\')
      continue;
    names.push_back(name);
  }
  return names;
}

void readEntry(const std::string& name) {
  const int h = Pak_fopen(name.c_str(), "rb");
  if (h < 0) return;
  char line[128];
  while (!Pak_feof(h)) Pak_fgets(line, sizeof line, h);
  Pak_fseek(h, 0, SEEK_SET);
  while (!Pak_feof(h)) Pak_fgetc(h);
  Pak_fseek(h, 0, SEEK_SET);
  std::vector<unsigned char> bytes(Pak_filesize(h));
  if (!bytes.empty()) Pak_fread(bytes.data(), 1, bytes.size(), h);
  Pak_fclose(h);
}

// A read one byte past the end of an entry, which must be refused.
void readPastEnd(const std::string& name) {
  const int h = Pak_fopen(name.c_str(), "rb");
  if (h < 0) return;
  Pak_fseek(h, -3, SEEK_END);
  char tail[4];
  Pak_fread(tail, 1, 4, h);
}

char emptyDir[] = "/tmp/pak_fuzz_XXXXXX";

void removeEmptyDir() { rmdir(emptyDir); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // An empty working directory, so disk lookups find nothing and entries come from the image.
  if (!mkdtemp(emptyDir) || chdir(emptyDir) != 0) std::abort();
  std::atexit(removeEmptyDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runRejectingFatal([&] {
    Pak_openImage(data, size);
    const auto names = directoryNames(data, size);
    for (const std::string& name : names) readEntry(name);
    if (!names.empty()) readPastEnd(names.back());
  });
  Pak_close();
  return 0;
}
