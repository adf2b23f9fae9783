// Bringing the show to any frame of a fixed frame clock exactly as a run that drew every frame
// from the show's start has it, without drawing the frames before it. Everything a frame takes
// from the frames before (particles, the shared random source, scene scripts' settings, poses,
// camera and light placings, the timeline's progress) is changed by running those frames
// undrawn (FrameContext::draw). Only the pictures that screen grabs carry from frame to frame
// need drawing: the frames a grab feeds into the frame sought are drawn (the pre-roll, see
// show_seek.cpp). The capture seeks through this, and so does anything that starts the show in
// its middle.
#pragma once

#include "timeline/frame_clock.h"

class ShowSeeker {
 public:
  // For a show just started (startDemo) with no frame run yet.
  explicit ShowSeeker(const FrameClock& clock) : clock_(clock) {}

  // Runs the frames of the clock's line before the run's frame k that have not run yet and sets
  // the demo clock to frame k, which the caller then draws (runDemoFrame) and shows. Frames
  // sought go forward only.
  void seek(long k);

 private:
  FrameClock clock_;
  long next_ = 0;  // the line's next frame that has not run
};
