// Track blocks and per-tick note events.
#include "music/track.h"

#include "core/byte_reader.h"
#include "core/report.h"
#include "music/sound_output.h"

std::size_t Track::load(ByteReader& reader) {
  const std::size_t begin = reader.position();
  slot_ = reader.u8();
  if (slot_ >= kInstrumentSlots)
    reportError("%s: track at offset %zu uses instrument slot %d; slots are 0 to %d",
                reader.fileName().c_str(), begin, slot_, kInstrumentSlots - 1);
  const std::uint16_t count = reader.u16();
  // Check the whole block before building anything from it.
  const unsigned char* notes = reader.take(std::size_t(count) * 4);
  const unsigned char* starts = notes + count;
  const unsigned char* durations = starts + 2 * std::size_t(count);
  events_.assign(count, TrackEvent{});
  std::uint8_t note = 0, duration = 0;
  std::uint16_t start = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Running sums wrap at their width: note 120 plus delta 200 gives 320 mod 256 = 64, which is
    // why the note can exceed 127 here.
    note = std::uint8_t(note + notes[i]);
    // Start deltas are little-endian u16.
    start = std::uint16_t(start + (starts[2 * i] | starts[2 * i + 1] << 8));
    duration = std::uint8_t(duration + durations[i]);
    if (note > 127)
      reportError("%s: track at offset %zu, event %zu has note %d; notes are 0 to 127",
                  reader.fileName().c_str(), begin, i, note);
    events_[i] = {start, duration, note};
  }
  // The block size is 3 + 4 x count.
  return reader.position() - begin;
}

void Track::setVolume(int volume) {
  if (volume >= 0 && volume < 128) volume_ = std::uint8_t(volume);
}

// Every event is scanned on every tick. The track volume serves as the note-on velocity. A
// duration of 0 sends the note-on and then the note-off in the same tick, and the 32-bit sum never
// wraps.
void Track::play(std::uint32_t tick) const {
  for (const TrackEvent& e : events_) {
    if (e.start == tick) synth_->noteEvent(slot_, int(e.note), volume_);
    if (e.start + e.duration == tick) synth_->noteEvent(slot_, int(e.note), 0);
  }
}
