// Timers on the sound stream's sample clock: one periodic timer (the song's tick) and a fixed
// pool of one-shot timers (the delayed note requests). The mixer fires them between mixing
// blocks, so a periodic timer of P ms fires at stream positions k x P ms exactly (k = 0, 1, ...
// from its start) and a one-shot
// timer at its start position plus its delay. Nothing here allocates after construction.
#pragma once

#include <cstdint>
#include <vector>

using TimerId = std::uint32_t;
constexpr TimerId kNoTimer = 0;
using TimerCallback = void (*)(void* user, TimerId id);

constexpr int kOneShotTimerCount = 128;
constexpr std::uint64_t kNeverDue = ~std::uint64_t(0);

// Stream position (in samples at 44100 Hz) of a whole number of milliseconds, rounded down.
std::uint64_t millisecondsToSamples(std::uint64_t milliseconds);

class SampleClockTimers {
 public:
  SampleClockTimers();

  // Both count from the current stream position; 0 when no timer is free.
  TimerId startPeriodic(std::uint32_t periodMs, TimerCallback callback, void* user);
  TimerId startOneShot(std::uint32_t delayMs, TimerCallback callback, void* user);
  void kill(TimerId id);
  void killAll();

  // Fires, at stream position `position`, every timer due by then, including those that the
  // callbacks start with no delay.
  void fireDue(std::uint64_t position);
  // Position of the next timer to fire, or kNeverDue.
  std::uint64_t nextDue() const;
  std::uint64_t position() const { return now_; }
  int pendingOneShots() const;

 private:
  struct Timer {
    TimerCallback callback = nullptr;
    void* user = nullptr;
    std::uint64_t origin = 0;  // start position
    std::uint64_t due = kNeverDue;
    std::uint32_t periodMs = 0;
    std::uint64_t firings = 0;
    std::uint32_t generation = 0;
    bool active = false;
  };

  TimerId arm(int index, std::uint32_t delayMs, std::uint32_t periodMs, TimerCallback callback,
              void* user);
  bool fireOne(int index);
  Timer* find(TimerId id);

  // Index 0 is the periodic timer, the rest are one-shots.
  std::vector<Timer> timers_;
  std::uint64_t now_ = 0;
};
