// Reading a source file: a regular file of bounded size, opened without blocking.
#include "tools/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

const std::string kTooLarge = "is larger than " + std::to_string(kMaxSourceBytes >> 20) + " MB, the limit of a source";

std::string whyNotASource(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "is a folder, not a source file";
  if (!S_ISREG(st.st_mode)) return "is not a regular file (a device, a pipe or a socket)";
  return std::size_t(st.st_size) > kMaxSourceBytes ? kTooLarge : "";
}

// Reads to the end, stopping one byte past the limit (a file may grow while it is read).
bool readAll(int fd, std::string& text) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    text.append(buffer, std::size_t(n));
    if (text.size() > kMaxSourceBytes) return true;
  }
}

}  // namespace

std::string readSourceFile(const std::string& path, std::string& text) {
  text.clear();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "cannot open";
  struct stat st {};
  std::string why = ::fstat(fd, &st) != 0 ? "cannot open" : whyNotASource(st);
  if (why.empty() && !readAll(fd, text)) why = "cannot read";
  if (why.empty() && text.size() > kMaxSourceBytes) why = kTooLarge;
  ::close(fd);
  if (!why.empty()) text.clear();
  return why;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}
