// Where the production's picture stands in a frame of any size. The picture is made for
// 640 x 480 (4:3) and scales whole: lengths given in its pixels (pixel viewports, screen grabs,
// the text's height) scale by the picture's height over 480. A frame of another aspect ratio
// holds the largest 4:3 picture that fits, centred between black bars.
#pragma once

constexpr int kDesignWidth = 640, kDesignHeight = 480;

struct PictureRect {
  int x = 0, y = 0;  // from the frame's lower left corner
  int width = 0, height = 0;
};

// The largest 4:3 rectangle in a frame of this size (sides rounded to whole pixels), centred.
PictureRect fitPicture(int frameWidth, int frameHeight);

// Picture pixels per design pixel for a picture of this height (exactly 1 at 480).
float pictureScale(int pictureHeight);
