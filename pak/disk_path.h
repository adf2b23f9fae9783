// Maps an archive-style name ("data\kuppel.vxs") to a file on disk: backslashes become
// slashes, and when the exact spelling does not exist each path component is matched
// ignoring case, since names in this system compare ignoring case.
#pragma once

#include <string>

// The existing path for `name` below `base` ("" = working directory), or "" when none.
std::string findDiskFile(const std::string& base, const char* name);
