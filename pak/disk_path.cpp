// Case-insensitive lookup of archive names on disk.
#include "pak/disk_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

// True for a regular file. Otherwise `problem` says what stands at the path instead, and stays
// empty when nothing does.
bool isRegularFile(const std::string& path, std::string& problem) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) return true;
    problem = path + (S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file");
    return false;
  }
  const int error = errno;
  if (error != ENOENT) problem = path + ": " + std::strerror(error);
  else if (lstat(path.c_str(), &st) == 0) problem = path + " is a link to nothing";
  return false;
}

// The entry of `dir` whose name equals `component` ignoring case, or "".
std::string matchComponent(const std::string& dir, const std::string& component) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return "";
  std::string found;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, component.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

std::string joinPath(const std::string& dir, const std::string& leaf) {
  if (dir.empty()) return leaf;
  return dir.back() == '/' ? dir + leaf : dir + "/" + leaf;
}

}  // namespace

std::string findDiskFile(const std::string& base, const char* name, std::string* problem) {
  std::string ignored;
  std::string& why = problem ? *problem : ignored;
  why.clear();
  if (!name || !*name) return "";
  std::string relative(name);
  for (char& c : relative)
    if (c == '\\') c = '/';
  // Names are relative to the base: a leading separator must not reach the file-system root.
  relative.erase(0, relative.find_first_not_of('/'));
  const std::string exact = joinPath(base, relative);
  if (isRegularFile(exact, why)) return exact;
  if (!why.empty()) return "";

  std::string path = base;
  std::size_t pos = 0;
  while (pos <= relative.size()) {
    std::size_t slash = relative.find('/', pos);
    if (slash == std::string::npos) slash = relative.size();
    const std::string component = relative.substr(pos, slash - pos);
    pos = slash + 1;
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      path = joinPath(path, "..");
      continue;
    }
    const std::string match = matchComponent(path, component);
    if (match.empty()) return "";
    path = joinPath(path, match);
  }
  return isRegularFile(path, why) ? path : "";
}
