// Reading the scene list.
#include "scenes/scene_list.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/report.h"
#include "pak/pak.h"

namespace {

constexpr int kLineSize = 128;
// This matches the %59s widths below; each field buffer holds 59 characters plus its terminator.
constexpr int kFieldMax = 59;

bool endsWithLineEnd(const char* line) {
  const std::size_t n = std::strlen(line);
  return n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r');
}

// Strips leading blanks and line ends; returns false for lines to skip.
bool cleanLine(char* line) {
  std::size_t lead = std::strspn(line, " \t");
  // The terminator is moved along with the text, so the line stays a valid string.
  std::memmove(line, line + lead, std::strlen(line + lead) + 1);
  for (char* p = line; *p; ++p)
    if (*p == '\r' || *p == '\n') *p = '\0';
  return line[0] != '\0' && std::strncmp(line, "//", 2) != 0;
}

}  // namespace

std::vector<SceneListEntry> readSceneList(const char* fileName) {
  std::vector<SceneListEntry> entries;
  const int handle = Pak_fopen(fileName, "r");
  if (handle < 0) return entries;
  // number counts reads rather than file lines, and it is what the messages report.
  for (int number = 1; !Pak_feof(handle); ++number) {
    char line[kLineSize] = {};
    // A failed read empties the line, which cleanLine then skips.
    if (!Pak_fgets(line, kLineSize, handle)) line[0] = '\0';
    // A disk file's last line without a line end is not taken.
    if (!Pak_isArchived(handle) && Pak_feof(handle) && !endsWithLineEnd(line)) line[0] = '\0';
    if (!cleanLine(line)) continue;
    char name[kFieldMax + 1] = {}, script[kFieldMax + 1] = {}, more[2] = {};
    // A line with only a name is taken with an empty script; %1s reads only to find out whether a
    // third word exists.
    if (std::sscanf(line, "%59s %59s %1s", name, script, more) < 1) continue;
    if (more[0]) reportError("%s line %d: words after the script's name in '%s'", fileName, number, line);
    for (const SceneListEntry& e : entries)
      if (strcasecmp(e.name.c_str(), name) == 0) reportError("%s line %d: the scene %s is named twice", fileName, number, name);
    entries.push_back({name, script});
  }
  Pak_fclose(handle);
  return entries;
}
