// Seeking on the frame clock.
#include "app/show_seek.h"

#include <algorithm>

#include "app/demo.h"
#include "app/gl_window.h"
#include "scenes/scene_helper.h"
#include "timeline/demo_clock.h"
#include "timeline/part_dispatcher.h"

namespace {

bool grabs(const Part& part) {
  return std::any_of(part.calls.begin(), part.calls.end(),
                     [](const auto& call) { return call->function && call->function->function == grabBuffer; });
}

// Where the frames that the frame at demo time t depends on through screen grabs begin. A grab
// copies the frame drawn so far into a texture that later frames draw (the feedback tunnel), so
// a frame inside a grabbing part, or at its end, depends on every frame of that part before it:
// they are drawn, from the part's start (and from an earlier one's start where grabbing parts
// overlap). The part's first frame needs no frame before it: a grabbing part begins before
// anything shows what it grabs (the production's begin a beat early), and between grabbing
// parts nothing shows a grabbed texture. Outside grabbing parts the result is t: no pre-roll.
float feedbackStart(const PartDispatcher& dispatcher, float t) {
  float start = t;
  for (bool earlier = true; earlier;) {
    earlier = false;
    for (const auto& part : dispatcher.parts())
      if (part->start < start && start <= part->start + part->duration && grabs(*part)) {
        start = part->start;
        earlier = true;
      }
  }
  return start;
}

}  // namespace

void ShowSeeker::seek(long k) {
  const long target = clock_.firstFrame() + k;
  // Frame after frame (a whole capture) there is nothing to run before the target.
  const float drawFrom =
      next_ < target ? feedbackStart(demoDispatcher(), DemoClock::demoTimeAt(clock_.elapsed(target))) : 0;
  for (; next_ < target; ++next_) {
    DemoClock::updateTo(clock_.elapsed(next_));
    const bool draw = DemoClock::demoTime() >= drawFrom;
    runDemoFrame(draw);
    if (draw) GLWindow::swap();
  }
  DemoClock::updateTo(clock_.elapsed(target));
  next_ = target + 1;
}
