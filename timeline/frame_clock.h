// The fixed frame clock of a run that does not follow the wall clock (the capture): frame k of
// a run at `fps` frames per second that starts at demo time `start` plays at start + k / fps.
// The frames are counted on one line with the frames that a run from the show's start at the
// same rate plays before the start, since the show is brought to the start through those.
// A start on that run's grid (showStart + j / fps) continues its grid, and the times are
// computed exactly as that run computes them: equal demo times are equal floats.
#pragma once

class FrameClock {
 public:
  FrameClock(double showStart, double start, double fps);

  // Index on the line of the run's frame 0; the frames before it are those of a run from the
  // show's start that play before the start (none when the start is not after the show's).
  long firstFrame() const { return firstFrame_; }
  // Seconds from the show's start to frame `index` of the line (what DemoClock::updateTo takes).
  double elapsed(long index) const;
  double fps() const { return fps_; }

 private:
  double fps_;
  long firstFrame_ = 0;
  bool onGrid_ = true;
  long gridShift_ = 0;       // on the grid: grid frames before the show's start (0 or less)
  double startElapsed_ = 0;  // off the grid: seconds from the show's start to the run's start
};
