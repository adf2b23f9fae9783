// The capture's soundtrack. The song player joins here once the music is in.
#include "capture/soundtrack.h"

bool writeSoundtrack(const std::string&, double, double, double) { return false; }
