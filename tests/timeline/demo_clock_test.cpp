// The demo clock: latency and start offset terms, and the first frame's delta.
#include "timeline/demo_clock.h"

#include <gtest/gtest.h>

namespace {

// Each test calls this first so no offset, latency or frame state from an earlier test remains.
void resetClock(float offset, int latencyMs) {
  DemoClock::setStartOffset(offset);
  DemoClock::setLatencyMilliseconds(latencyMs);
  DemoClock::reset();
}

TEST(DemoClockTest, FirstDeltaIsTenMillisecondsThenRealSteps) {
  resetClock(0, 0);
  DemoClock::updateTo(3.0);
  EXPECT_EQ(DemoClock::demoTime(), 3.0f);
  // The first update after a reset reports a 0.01 s delta, not the time since some earlier call.
  EXPECT_NEAR(DemoClock::frameDelta(), 0.01f, 1e-6);
  DemoClock::updateTo(3.25);
  EXPECT_FLOAT_EQ(DemoClock::frameDelta(), 0.25f);
}

TEST(DemoClockTest, LatencyAndStartOffsetAreAdded) {
  resetClock(0, 30);
  DemoClock::updateTo(1.0);
  // A 30 ms latency adds 0.03 s to the 1.0 s given.
  EXPECT_FLOAT_EQ(DemoClock::demoTime(), 1.03f);
  resetClock(5, 0);
  DemoClock::updateTo(1.0);
  EXPECT_FLOAT_EQ(DemoClock::demoTime(), 6.0f);
  EXPECT_EQ(DemoClock::startOffset(), 5.0f);
  EXPECT_NEAR(DemoClock::frameDelta(), 0.01f, 1e-6);  // reset starts a new first frame
}

TEST(DemoClockTest, WallClockUpdateStartsNearZero) {
  resetClock(0, 0);
  DemoClock::update();
  EXPECT_GE(DemoClock::demoTime(), 0.0f);
  EXPECT_LT(DemoClock::demoTime(), 1.0f);
  EXPECT_NEAR(DemoClock::frameDelta(), 0.01f, 1e-6);
  const double a = DemoClock::clockSeconds();
  // Two successive readings of clockSeconds never go backwards.
  EXPECT_LE(a, DemoClock::clockSeconds());
}

}  // namespace
