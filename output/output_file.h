// Output files that appear under their names only when complete. A regular file is written under
// a temporary name beside it ("NAME.partial") and renamed when the run has succeeded, so an
// interrupted run, even one killed outright, leaves nothing that looks finished. A device or a
// pipe (/dev/stdout, a FIFO) cannot be renamed onto and is written in place.
#pragma once

#include <string>

class PendingOutput {
 public:
  PendingOutput() = default;
  explicit PendingOutput(std::string path);

  const std::string& path() const { return path_; }
  // Where to write now.
  const std::string& writePath() const { return writePath_; }
  // Gives the file its name; "" or why it could not.
  std::string publish();
  // Removes what was written under the temporary name.
  void discard() const;

 private:
  std::string path_, writePath_;
};

// The reason of the last failed system call, as "strerror" words.
std::string lastSystemError();
