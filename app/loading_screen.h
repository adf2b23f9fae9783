// The loading screen: six lines of white text on black, shown into both buffers before the
// long loading work. It also builds the bitmap font (96 display lists for codes 32..127) that
// the karaoke text uses later, and returns its display-list base.
#pragma once

#include <cstdint>

#include "render/font_lists.h"

std::uint32_t showLoadingScreen();
