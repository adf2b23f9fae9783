// Periodic and one-shot timers on the stream's sample clock.
#include "music/sample_clock_timers.h"

namespace {
// Each id keeps the slot index in its low 8 bits and the slot's generation in the upper 24, so an
// id from an earlier arming of the same slot stops matching once the slot is armed again.
constexpr int kIndexBits = 8;
constexpr TimerId kIndexMask = (1u << kIndexBits) - 1;
static_assert(kOneShotTimerCount + 1 <= (1 << kIndexBits), "timer index must fit its id bits");
}  // namespace

// 44100 samples per second is 44.1 per millisecond; multiplying first rounds down only once, so 3
// ms gives 1323 / 10 = 132 samples.
std::uint64_t millisecondsToSamples(std::uint64_t milliseconds) {
  return milliseconds * 441 / 10;
}

SampleClockTimers::SampleClockTimers() : timers_(kOneShotTimerCount + 1) {}

TimerId SampleClockTimers::arm(int index, std::uint32_t delayMs, std::uint32_t periodMs,
                               TimerCallback callback, void* user) {
  Timer& t = timers_[std::size_t(index)];
  t.callback = callback;
  t.user = user;
  // Periodic due times are computed from this origin, not added up, so rounding never accumulates:
  // with P = 1 ms each step rounds to 44 samples, yet firing 10 is due at origin + 441.
  t.origin = now_;
  t.due = now_ + millisecondsToSamples(delayMs);
  t.periodMs = periodMs;
  t.firings = 0;
  // The generation wraps within its 24 bits and skips 0, so no id is ever 0, even for the periodic
  // slot at index 0, and none can equal kNoTimer.
  t.generation = (t.generation + 1) & (0xFFFFFFFFu >> kIndexBits);
  if (t.generation == 0) t.generation = 1;
  t.active = true;
  return t.generation << kIndexBits | TimerId(index);
}

TimerId SampleClockTimers::startPeriodic(std::uint32_t periodMs, TimerCallback callback,
                                         void* user) {
  // There is one periodic slot, so a second start while it runs is refused; a zero period is
  // refused because fireOne would treat it as a one-shot.
  if (periodMs == 0 || timers_[0].active) return kNoTimer;
  // The first expiry is at the start position itself, so tick k sounds at k x P ms.
  return arm(0, 0, periodMs, callback, user);
}

TimerId SampleClockTimers::startOneShot(std::uint32_t delayMs, TimerCallback callback,
                                        void* user) {
  // One-shots take the lowest free slot from 1 to kOneShotTimerCount.
  for (int i = 1; i <= kOneShotTimerCount; ++i)
    if (!timers_[std::size_t(i)].active) return arm(i, delayMs, 0, callback, user);
  return kNoTimer;
}

SampleClockTimers::Timer* SampleClockTimers::find(TimerId id) {
  const TimerId index = id & kIndexMask;
  if (id == kNoTimer || index >= timers_.size()) return nullptr;
  Timer& t = timers_[index];
  // A killed, fired or re-armed slot fails here, so killing a stale id does nothing.
  if (!t.active || t.generation != id >> kIndexBits) return nullptr;
  return &t;
}

void SampleClockTimers::kill(TimerId id) {
  if (Timer* t = find(id)) t->active = false;
}

void SampleClockTimers::killAll() {
  for (Timer& t : timers_) t.active = false;
}

bool SampleClockTimers::fireOne(int index) {
  Timer& t = timers_[std::size_t(index)];
  if (!t.active || t.due > now_) return false;
  const TimerId id = t.generation << kIndexBits | TimerId(index);
  if (t.periodMs) {
    ++t.firings;
    // The next expiry is origin plus (firings x period), which keeps firing k at exactly k x P ms.
    t.due = t.origin + millisecondsToSamples(std::uint64_t(t.periodMs) * t.firings);
  } else {
    // The one-shot is freed before its callback runs, so the callback can start a new one-shot in
    // the same slot.
    t.active = false;
  }
  // The callback runs after the slot's state is updated, so killing its own id from inside the
  // callback stops a periodic timer.
  t.callback(t.user, id);
  return true;
}

void SampleClockTimers::fireDue(std::uint64_t position) {
  now_ = position;
  bool fired = true;
  // Passes repeat until none fires, so timers that callbacks start with no delay fire in this same
  // call, and a periodic timer whose next expiry is still at or before `position` fires again.
  while (fired) {
    fired = false;
    for (int i = 0; i <= kOneShotTimerCount; ++i) fired = fireOne(i) || fired;
  }
}

std::uint64_t SampleClockTimers::nextDue() const {
  std::uint64_t next = kNeverDue;
  for (const Timer& t : timers_)
    if (t.active && t.due < next) next = t.due;
  return next;
}

int SampleClockTimers::pendingOneShots() const {
  int count = 0;
  for (int i = 1; i <= kOneShotTimerCount; ++i) count += timers_[std::size_t(i)].active ? 1 : 0;
  return count;
}
