// Opens the archive image that the build embedded in this program.
#include "pak/pak.h"
#include "pak/pak_image.h"

void Pak_open() { Pak_openImage(gdePakImage, gdePakImageSize); }
