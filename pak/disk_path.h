// Maps an archive-style name ("data\kuppel.vxs") to a file on disk: backslashes become
// slashes, and when the exact spelling does not exist each path component is matched
// ignoring case, since names in this system compare ignoring case.
#pragma once

#include <string>

// The existing regular file for `name` below `base` ("" = working directory), or "" when none.
// When something stands at the name but cannot be read as a file (a folder, a FIFO, a dangling
// link, a link loop, a file where a folder should be), `problem` receives its path and why.
std::string findDiskFile(const std::string& base, const char* name, std::string* problem = nullptr);
