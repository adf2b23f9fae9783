// Places the rendered picture in a frame of another aspect ratio, between black bars.
#pragma once

#include <vector>

#include "core/picture_fit.h"

// Copies `picture` (RGB rows, top row first, `where.width` x `where.height`) into `frame`
// (RGB, frameWidth x frameHeight, top row first) at `where` (from the lower left corner). The
// rest of `frame` is black: it is cleared when its size changes and otherwise left as it is.
void placeInFrame(const std::vector<unsigned char>& picture, const PictureRect& where, int frameWidth,
                  int frameHeight, std::vector<unsigned char>& frame);
