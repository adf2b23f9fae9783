// The 4:3 picture in a frame.
#include "core/picture_fit.h"

PictureRect fitPicture(int frameWidth, int frameHeight) {
  PictureRect r;
  // Wider than 4:3: full height, bars left and right; otherwise full width, bars above and below.
  if (long(frameWidth) * 3 >= long(frameHeight) * 4) {
    r.height = frameHeight;
    r.width = int((long(frameHeight) * 8 + 3) / 6);  // 4/3 of the height, to the nearest pixel
  } else {
    r.width = frameWidth;
    r.height = int((long(frameWidth) * 6 + 4) / 8);  // 3/4 of the width, to the nearest pixel
  }
  if (r.width > frameWidth) r.width = frameWidth;
  if (r.height > frameHeight) r.height = frameHeight;
  r.x = (frameWidth - r.width) / 2;
  r.y = (frameHeight - r.height) / 2;
  return r;
}

float pictureScale(int pictureHeight) { return float(pictureHeight) / float(kDesignHeight); }
