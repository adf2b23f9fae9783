// pakbuild: forms the archive image from a list of files and writes an assembler source that
// embeds it in the program.
//
//   pakbuild LIST IMAGE ASM
// LIST holds one "archive-name<TAB>file-path" pair per line. Archive names use backslashes
// ("data\kuppel.vxs"); entries are written in the list's order.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The count goes into two header bytes, but readList accepts at most 256 entries.
constexpr int kMaxEntries = 256;
// Names must be shorter than 128 bytes, so at least one zero byte always follows a name in its
// field.
constexpr int kNameSize = 128;
// Each row is a 128-byte name, a 4-byte data offset and a 4-byte data size.
constexpr int kRowSize = 136;

struct Entry {
  std::string name;
  std::vector<char> data;
};

[[noreturn]] void fail(const std::string& text) {
  std::cerr << "pakbuild: " << text << "\n";
  std::exit(1);
}

// Writes v in little-endian order into four bytes that already exist at at.
void putU32(std::vector<char>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = char(v >> (8 * i));
}

std::vector<Entry> readList(const char* listPath) {
  std::ifstream list(listPath);
  if (!list) fail(std::string("cannot open ") + listPath);
  std::vector<Entry> entries;
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty()) continue;
    const auto tab = line.find('\t');
    // Only the first tab splits the line; any later tab stays in the file path.
    if (tab == std::string::npos) fail("malformed list line: " + line);
    Entry e{line.substr(0, tab), {}};
    if (e.name.size() >= kNameSize) fail("archive name too long: " + e.name);
    std::ifstream in(line.substr(tab + 1), std::ios::binary);
    if (!in) fail("cannot open " + line.substr(tab + 1));
    e.data.assign(std::istreambuf_iterator<char>(in), {});
    entries.push_back(std::move(e));
  }
  if (entries.empty() || entries.size() > kMaxEntries) fail("archive needs 1 to 256 entries");
  return entries;
}

std::vector<char> formImage(const std::vector<Entry>& entries) {
  const std::size_t count = entries.size();
  // The header and every row are zeroed up front; each entry's data is then appended behind the
  // rows.
  std::vector<char> image(2 + kRowSize * count, 0);
  image[0] = char(count & 0xff);
  image[1] = char(count >> 8);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t row = 2 + kRowSize * i;
    std::copy(entries[i].name.begin(), entries[i].name.end(), image.begin() + row);
    // The offset is the image size before this entry's data is appended, which is where that data
    // starts. With one entry, data begins at 2 + 136 = 138.
    putU32(image, row + kNameSize, std::uint32_t(image.size()));
    putU32(image, row + kNameSize + 4, std::uint32_t(entries[i].data.size()));
    image.insert(image.end(), entries[i].data.begin(), entries[i].data.end());
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) fail("usage: pakbuild LIST IMAGE ASM");
  const std::vector<char> image = formImage(readList(argv[1]));
  std::ofstream(argv[2], std::ios::binary).write(image.data(), std::streamsize(image.size()));

  // The image path is written into .incbin exactly as given on the command line.
  std::ofstream as(argv[3]);
  as << "    .section .rodata\n"
        "    .global gdePakImage\n"
        "    .global gdePakImageSize\n"
        "    .balign 16\n"
        "gdePakImage:\n"
        "    .incbin \""
     << argv[2]
     << "\"\n"
        "    .balign 8\n"
        "gdePakImageSize:\n"
        "    .quad "
     << image.size()
     << "\n"
        "    .section .note.GNU-stack,\"\",@progbits\n";
  return as ? 0 : 1;
}
