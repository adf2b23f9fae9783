// The delayed sample-instrument notes: a lock-free ring of 100 requests with one producer (the
// song's tick) and one consumer (the one-shot timer callbacks), and the handler that stops the
// note's sounding voice and, for a note-on, starts the sample at the note's rate and volume.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "music/sample_clock_timers.h"
#include "music/sample_voices.h"

constexpr int kNoteQueueSize = 100;

struct NoteRequest {
  const std::int16_t* sample = nullptr;
  SampleVoices* device = nullptr;
  VoiceHandle* bufferSlot = nullptr;
  TimerId timerId = kNoTimer;
  std::uint8_t note = 60;  // the pitch the sample is played at
  std::int32_t volume = 0;
  std::uint32_t length = 0;
};

class NoteQueue {
 public:
  // False when the ring is full (99 requests waiting).
  bool push(const NoteRequest& request);
  bool pop(NoteRequest& request);
  // Drops every waiting request (the consumer side moves to the producer side).
  void clear() { read_.store(write_.load(std::memory_order_acquire), std::memory_order_release); }
  int size() const;

 private:
  std::array<NoteRequest, kNoteQueueSize> ring_{};
  std::atomic<std::uint32_t> read_{0};
  std::atomic<std::uint32_t> write_{0};
};

// Playback rate in Hz of a sample recorded at note 60 and played at `note` (0 to 127, clamped):
// noteFrequency(note) x 44100 / noteFrequency(60), truncated.
constexpr int kNoteRates = 128;
std::uint32_t noteRate(int note);

// The one-shot timer callback: handles the oldest request of the queue `user`.
void handleNoteRequest(void* user, TimerId id);
