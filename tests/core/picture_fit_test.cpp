// The 4:3 picture in frames of any size.
#include "core/picture_fit.h"

#include <gtest/gtest.h>

// Each case is a frame size and the picture expected in it. Where the frame is wider than 4:3, the
// height limits: 1920x1080 gives width 1080*4/3 = 1440 and x = (1920-1440)/2 = 240. 1000x700 shows
// rounding down: 933.33 becomes 933, and 33.5 becomes 33.
TEST(PictureFit, TheLargest43PictureStandsCentredBetweenBars) {
  const struct {
    int frameWidth, frameHeight;
    PictureRect picture;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},        {160, 120, {0, 0, 160, 120}},
      {1920, 1080, {240, 0, 1440, 1080}},  {1280, 720, {160, 0, 960, 720}},
      {3840, 2160, {480, 0, 2880, 2160}},  {1280, 1024, {0, 32, 1280, 960}},
      {1000, 700, {33, 0, 933, 700}},      {161, 121, {0, 0, 161, 121}},
      {160, 2160, {0, 1020, 160, 120}},    {3840, 120, {1840, 0, 160, 120}},
  };
  for (const auto& c : cases) {
    const PictureRect r = fitPicture(c.frameWidth, c.frameHeight);
    EXPECT_EQ(r.x, c.picture.x) << c.frameWidth << "x" << c.frameHeight;
    EXPECT_EQ(r.y, c.picture.y) << c.frameWidth << "x" << c.frameHeight;
    EXPECT_EQ(r.width, c.picture.width) << c.frameWidth << "x" << c.frameHeight;
    EXPECT_EQ(r.height, c.picture.height) << c.frameWidth << "x" << c.frameHeight;
  }
}

TEST(PictureFit, DesignPixelsScaleWithThePictureHeight) {
  // The scale is the picture height over 480: 1080/480 = 2.25 and 120/480 = 0.25.
  EXPECT_EQ(pictureScale(480), 1.0f);
  EXPECT_EQ(pictureScale(1080), 2.25f);
  EXPECT_EQ(pictureScale(120), 0.25f);
}
