// Note request ring and its handler.
#include "music/note_queue.h"

#include <cmath>

#include "music/volume_table.h"

bool NoteQueue::push(const NoteRequest& request) {
  const std::uint32_t write = write_.load(std::memory_order_relaxed);
  const std::uint32_t next = (write + 1) % kNoteQueueSize;
  if (next == read_.load(std::memory_order_acquire)) return false;
  ring_[write] = request;
  write_.store(next, std::memory_order_release);
  return true;
}

bool NoteQueue::pop(NoteRequest& request) {
  const std::uint32_t read = read_.load(std::memory_order_relaxed);
  if (read == write_.load(std::memory_order_acquire)) return false;
  request = ring_[read];
  read_.store((read + 1) % kNoteQueueSize, std::memory_order_release);
  return true;
}

int NoteQueue::size() const {
  const int read = int(read_.load());
  const int write = int(write_.load());
  return (write - read + kNoteQueueSize) % kNoteQueueSize;
}

namespace {
constexpr float kTwelfth = 0.083333336f;

// noteFrequency(n) / noteFrequency(60) taken in double precision with the single-precision
// twelfth, so an octave is a hair more than 2 and note 48 plays at 22049 Hz.
struct RateTable {
  std::uint32_t rates[256];
  RateTable() {
    for (int n = 0; n < 256; ++n)
      rates[n] = std::uint32_t(44100.0 * std::exp(std::log(2.0) * (n - 60) * double(kTwelfth)));
  }
};
}  // namespace

std::uint32_t noteRate(int note) {
  static const RateTable table;
  return table.rates[note & 0xFF];
}

void handleNoteRequest(void* user, TimerId) {
  NoteRequest request;
  if (!static_cast<NoteQueue*>(user)->pop(request)) return;
  request.device->stop(*request.bufferSlot);
  *request.bufferSlot = kNoVoice;
  if (request.volume == kVolumeSilence) return;
  *request.bufferSlot = request.device->start(request.sample, request.length,
                                              noteRate(request.note), request.volume);
}
