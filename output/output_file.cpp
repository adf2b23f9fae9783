// Output files written under a temporary name and renamed when complete.
#include "output/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A path that stat cannot find is not special, so a new file gets the temporary name; only an
// existing entry that is neither a regular file nor a directory is written in place.
bool isSpecialFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

}  // namespace

PendingOutput::PendingOutput(std::string path)
    : path_(std::move(path)), writePath_(isSpecialFile(path_) ? path_ : path_ + ".partial") {}

std::string PendingOutput::publish() {
  // A file written in place has nothing to rename.
  if (writePath_ == path_) return "";
  if (std::rename(writePath_.c_str(), path_.c_str()) != 0) return lastSystemError();
  // After the rename, a second publish or a discard does nothing.
  writePath_ = path_;
  return "";
}

void PendingOutput::discard() const {
  if (writePath_ != path_) std::remove(writePath_.c_str());
}

// An errno of 0 gives "unknown error".
std::string lastSystemError() { return errno ? std::strerror(errno) : "unknown error"; }
