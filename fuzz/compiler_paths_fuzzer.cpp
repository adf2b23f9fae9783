// Fuzzes the compilers' shared runner over the paths a user may give it, on a scratch folder
// that holds a source, a symbolic and a hard link to it, a folder, a FIFO with no writer, a file
// over the size limit, an empty file and a dangling link. The first three bytes pick the source,
// the output and a second output (or none) from those names; the rest is the source's text
// (a compile fails when it starts with '!'). Whatever they pick, the run ends with 0, 1 or 2
// without blocking, the source is never changed, a run that names the source as an output is
// refused, and no temporary file is left behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/scratch_dir.h"
#include "tools/compiler_main.h"
#include "tools/source_file.h"

namespace {

const char* const kNames[] = {"source.txt", "./source.txt", "alias.txt", "hard.txt", "folder",     "fifo",
                              "huge.txt",   "empty.txt",    "dangling",  "out.bin",  "folder/out", "missing/out",
                              "/dev/null",  "/dev/zero",    ".",         "out.bin"};
constexpr std::size_t kNameCount = sizeof kNames / sizeof kNames[0];

int fifoReader = -1;  // keeps a reader on the FIFO, so that writing it as an output never waits

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void makeScratchFiles(const std::string& text) {
  std::error_code error;
  for (const char* name : {"source.txt", "alias.txt", "hard.txt", "huge.txt", "empty.txt", "dangling", "out.bin"})
    std::filesystem::remove(name, error);
  std::filesystem::remove_all("folder", error);
  std::ofstream("source.txt", std::ios::binary) << text;
  std::ofstream("empty.txt");
  std::filesystem::create_symlink("source.txt", "alias.txt");
  std::filesystem::create_hard_link("source.txt", "hard.txt");
  std::filesystem::create_symlink("nowhere", "dangling");
  std::filesystem::create_directory("folder");
  std::ofstream("huge.txt");
  std::filesystem::resize_file("huge.txt", kMaxSourceBytes + 1);  // sparse: costs no disk
}

void drainFifo() {
  char buffer[4096];
  while (::read(fifoReader, buffer, sizeof buffer) > 0) {
  }
}

CompilerRun echo(const std::string& text, const CommandLine& line) {
  if (!text.empty() && text[0] == '!') return {{}, {line.source + ":1: refused"}};
  CompilerRun run;
  run.files.push_back({line.output, {text.begin(), text.end()}});
  for (const std::string& also : line.values("--also")) run.files.push_back({also, {text.begin(), text.end()}});
  return run;
}

bool leftTemporaryFiles() {
  for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
    if (entry.path().extension() == ".partial") return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchDir("compiler_paths_fuzz");
  if (::mkfifo("fifo", 0600) != 0) std::abort();
  fifoReader = ::open("fifo", O_RDONLY | O_NONBLOCK);
  if (fifoReader < 0) std::abort();
  std::cerr.setstate(std::ios::failbit);  // the runner's messages would drown the fuzzer's
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::string source = kNames[data[0] % kNameCount], output = kNames[data[1] % kNameCount];
  const bool also = data[2] < 128;
  const std::string second = kNames[data[2] % kNameCount];
  const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
  makeScratchFiles(text);
  std::vector<std::string> args{"pathc", source, "-o", output};
  if (also) args.insert(args.end(), {"--also", second});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const bool namesTheSource = sameFile(output, source) || (also && sameFile(second, source));

  const int status = runCompiler(int(args.size()), argv.data(), {"pathc", " [--also FILE]", "", {}, {"--also"}, echo});
  drainFifo();
  if (status < 0 || status > 2) std::abort();
  if (namesTheSource && status != 2) std::abort();
  // source.txt changes only when it is named as an output of a run from another source.
  const auto isSourceTxt = [](const std::string& name) { return name == "source.txt" || name == "./source.txt"; };
  const bool mayChange = status == 0 && (isSourceTxt(output) || (also && isSourceTxt(second)));
  if (contents("source.txt") != text && !mayChange) std::abort();
  if (leftTemporaryFiles()) std::abort();
  return 0;
}
