// The start-up upload of the texture list.
#include "textures/texture_list.h"

#include <cstdio>

#include "pak/pak.h"
#include "textures/texture_manager.h"

void uploadTextureList(TextureManager& manager, const char* listFile) {
  const int handle = Pak_fopen(listFile, "r");
  if (handle < 0) return;
  while (!Pak_feof(handle)) {
    char line[128];
    if (!Pak_fgets(line, sizeof line, handle)) break;
    char name[128];
    int flag = 0;
    // a line without a flag counts as clamped; an empty line names nothing
    if (std::sscanf(line, "%127s %d", name, &flag) < 1) continue;
    manager.get(name, flag == 1);
  }
  Pak_fclose(handle);
}
