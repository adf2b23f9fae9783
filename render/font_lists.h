// The bitmap font's display lists: one list per character code from kFontFirstChar on, built by
// the loading screen and drawn by the text functions.
#pragma once

constexpr int kFontFirstChar = 32;
constexpr int kFontCharCount = 96;
