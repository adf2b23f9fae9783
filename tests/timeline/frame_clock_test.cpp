// The fixed frame clock: a start on the grid of a run from the show's start continues that
// run's times exactly; one off the grid keeps start + k / fps after the grid's frames before it.
#include "timeline/frame_clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FrameClock, StartsOnTheGridGiveTheTimesOfARunFromTheShowsStart) {
  const struct {
    double showStart, start, fps;
    long firstFrame;
  } cases[] = {
      {0, 0, 60, 0}, {0, 26, 60, 1560}, {0, 0.1, 10, 1}, {0, 1.0 / 3, 30, 10}, {2, 3, 4, 4}, {0, -0.5, 10, 0},
  };
  for (const auto& c : cases) {
    const FrameClock clock(c.showStart, c.start, c.fps);
    const long shift = long(std::lround((c.start - c.showStart) * c.fps)) - c.firstFrame;
    EXPECT_EQ(clock.firstFrame(), c.firstFrame) << c.start;
    for (long i = 0; i < c.firstFrame + 100; ++i)  // bit for bit what a run from the show's start computes
      ASSERT_EQ(clock.elapsed(i), double(i + shift) / c.fps) << c.start << " frame " << i;
  }
}

TEST(FrameClock, StartsOffTheGridFollowTheGridsFramesBeforeThem) {
  const FrameClock clock(0, 26.01, 60);
  EXPECT_EQ(clock.firstFrame(), 1561);  // the last frame before is at 26.0 s
  EXPECT_EQ(clock.elapsed(1560), 1560 / 60.0);
  EXPECT_DOUBLE_EQ(clock.elapsed(1561), 26.01);
  EXPECT_DOUBLE_EQ(clock.elapsed(1561 + 6), 26.11);
}

}  // namespace
