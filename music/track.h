// Tracks of a song: timed notes on one instrument slot, read from a track block whose note,
// start and duration arrays are each delta-coded (notes and durations in 8 bits, starts in 16).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteReader;
class Synth;

struct TrackEvent {
  std::uint32_t start = 0;     // tick
  std::uint32_t duration = 0;  // ticks; the note ends at start + duration
  std::uint32_t note = 0;      // MIDI note
};

class Track {
 public:
  explicit Track(Synth* synth) : synth_(synth) {}

  // Reads a track block; returns its size (3 + 4 x events). Fatal, naming the reader's file,
  // for a slot above 15, a note above 127 or a block running past the data.
  std::size_t load(ByteReader& reader);
  // Stored only when below 128.
  void setVolume(int volume);

  // Fires the note-ons and note-offs of `tick`.
  void play(std::uint32_t tick) const;

  const std::vector<TrackEvent>& events() const { return events_; }
  int slot() const { return slot_; }
  int volume() const { return volume_; }

 private:
  std::vector<TrackEvent> events_;
  std::uint8_t slot_ = 0;
  Synth* synth_;
  std::uint8_t volume_ = 127;
};
