// The loading screen: six lines of white text on black, shown into both buffers before the
// long loading work. It also builds the bitmap font (96 display lists for codes 32..127) that
// the karaoke text uses later, and returns its display-list base.
#pragma once

#include <cstdint>

// The character codes the font has.
constexpr int kFontFirstChar = 32;
constexpr int kFontCharCount = 96;

std::uint32_t showLoadingScreen();
