// Reading a source file for the toolkit: only a regular file, and at most kMaxSourceBytes of
// it, so that a folder, a device (/dev/zero), a FIFO or a huge file is refused at once with a
// message instead of aborting, growing without bound or blocking. Also tells whether two paths
// name the same file, so that no output replaces the source it was made from.
#pragma once

#include <cstddef>
#include <string>

// Far above the production's largest source (about 20 KB) and small enough to compile at once.
constexpr std::size_t kMaxSourceBytes = std::size_t(16) << 20;

// Reads the whole file at `path` into `text`; "" or why it is not a source ("cannot open", "is a
// folder, not a source file", ...), to be shown after the file's name.
std::string readSourceFile(const std::string& path, std::string& text);

// True when both paths reach one existing file (by device and inode, whatever links or
// spellings lead there).
bool sameFile(const std::string& a, const std::string& b);
