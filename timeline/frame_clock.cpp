// The fixed frame clock.
#include "timeline/frame_clock.h"

#include <algorithm>
#include <cmath>

namespace {

// Starts that users and scripts write in decimals (0.1 s at 10 fps) miss the grid by rounding.
constexpr double kGridTolerance = 1e-6;  // frames

}  // namespace

FrameClock::FrameClock(double showStart, double start, double fps) : fps_(fps) {
  const double frames = (start - showStart) * fps;
  const double nearest = std::round(frames);
  onGrid_ = std::fabs(frames - nearest) < kGridTolerance;
  startElapsed_ = start - showStart;
  firstFrame_ = std::max(long(onGrid_ ? nearest : std::ceil(frames)), 0L);
  if (onGrid_) gridShift_ = long(nearest) - firstFrame_;
}

double FrameClock::elapsed(long index) const {
  if (onGrid_) return double(index + gridShift_) / fps_;
  if (index < firstFrame_) return double(index) / fps_;
  return startElapsed_ + double(index - firstFrame_) / fps_;
}
