// Note request ring and its handler.
#include "music/note_queue.h"

#include <algorithm>

#include "music/volume_table.h"
#include "synthesis/note_frequency.h"

bool NoteQueue::push(const NoteRequest& request) {
  const std::uint32_t write = write_.load(std::memory_order_relaxed);
  // One slot always stays empty so that a full ring can be told apart from an empty one, which
  // leaves 99 usable slots. Write index 99 wraps to next 0.
  const std::uint32_t next = (write + 1) % kNoteQueueSize;
  // This acquire pairs with pop's release store, so a slot is only overwritten after the consumer
  // has copied it out.
  if (next == read_.load(std::memory_order_acquire)) return false;
  ring_[write] = request;
  // The release store publishes the slot's contents before the consumer can see the new write
  // index.
  write_.store(next, std::memory_order_release);
  return true;
}

bool NoteQueue::pop(NoteRequest& request) {
  const std::uint32_t read = read_.load(std::memory_order_relaxed);
  // This acquire pairs with push's release store, so the slot read next is fully written.
  if (read == write_.load(std::memory_order_acquire)) return false;
  request = ring_[read];
  read_.store((read + 1) % kNoteQueueSize, std::memory_order_release);
  return true;
}

int NoteQueue::size() const {
  const int read = int(read_.load());
  const int write = int(write_.load());
  // Adding kNoteQueueSize keeps the difference non-negative: read 98 and write 3 give (3 - 98 +
  // 100) % 100 = 5.
  return (write - read + kNoteQueueSize) % kNoteQueueSize;
}

namespace {
// Built before main, so the audio thread never runs its initialisation.
struct RateTable {
  std::uint32_t rates[kNoteRates];
  RateTable() {
    for (int n = 0; n < kNoteRates; ++n)
      rates[n] = std::uint32_t(noteFrequency(n) * 44100.0f / noteFrequency(60));
  }
};
const RateTable rateTable;
}  // namespace

std::uint32_t noteRate(int note) { return rateTable.rates[std::clamp(note, 0, kNoteRates - 1)]; }

void handleNoteRequest(void* user, TimerId) {
  NoteRequest request;
  // An empty queue, for example after stopAll cleared it, makes a fired timer do nothing. The
  // timer id is not matched against the request.
  if (!static_cast<NoteQueue*>(user)->pop(request)) return;
  // The note's earlier voice is stopped even for a note-on, so a retriggered note restarts rather
  // than overlaps.
  request.device->stop(*request.bufferSlot);
  *request.bufferSlot = kNoVoice;
  // A request at silence volume acts as a note-off: it only stops the voice.
  if (request.volume == kVolumeSilence) return;
  *request.bufferSlot = request.device->start(request.sample, request.length,
                                              noteRate(request.note), request.volume);
}
