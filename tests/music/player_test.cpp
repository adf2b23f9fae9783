// Song file parsing and per-tick playback, including the faults of an untrusted song file.
#include <gtest/gtest.h>

#include <vector>

#include "music/player.h"
#include "music_fixture.h"

namespace {
using Bytes = std::vector<unsigned char>;

// Header of one track, then its track block with the given raw arrays and a GM instrument.
Bytes oneTrackSong(int slot, const Bytes& notes, const Bytes& starts, const Bytes& durations,
                   int volume = 127) {
  // The header is tempo 120, 16 ticks, one track and the volume. The track block is the slot, the
  // event count and a 0 byte, then one byte per note, two per start and one per duration. It ends
  // with kind 2 and program 0, so the instrument is General MIDI.
  Bytes song = {120, 16, 1, static_cast<unsigned char>(volume), static_cast<unsigned char>(slot),
                static_cast<unsigned char>(notes.size()), 0};
  song.insert(song.end(), notes.begin(), notes.end());
  song.insert(song.end(), starts.begin(), starts.end());
  song.insert(song.end(), durations.begin(), durations.end());
  song.insert(song.end(), {2, 0});
  return song;
}

// `tracks` synthesized instruments in slots 0, 1, ..., each two sines of the longest allowed
// 60 s: 120 s of sound each.
Bytes longSynthSong(int tracks) {
  // Each track is written as its slot t, zero events, a 0 byte and instrument kind 0, then two
  // steps and the end byte 255. Six tracks ask for 6 × 2 × 60 = 720 s.
  Bytes song = {140, 32, static_cast<unsigned char>(tracks)};
  song.insert(song.end(), std::size_t(tracks), 127);
  for (int t = 0; t < tracks; ++t) {
    song.insert(song.end(), {static_cast<unsigned char>(t), 0, 0, 0});
    for (unsigned char code : {0, 1}) {
      song.insert(song.end(), {code, 0, 0, 0, 0xDC, 0x43});  // constant 440 Hz
      song.insert(song.end(), {0, 0, 0x70, 0x42});           // 60 s
    }
    song.push_back(255);
  }
  return song;
}

// Every load is named "test.sim", and that name appears in every error message below.
void load(Player& player, const Bytes& song) { player.load(song.data(), song.size(), "test.sim"); }
}  // namespace

TEST(Player, DeltaCodedArraysWrapInTheirWidths) {
  RecordingMidi::install();
  Player player;
  // The start bytes are 16-bit little-endian deltas: 0xFFFF, then 2, then 5. The third start is
  // therefore 1 + 5 = 6.
  load(player, oneTrackSong(0, {100, 200, 30}, {0xFF, 0xFF, 2, 0, 5, 0}, {255, 2, 0}, 200));
  EXPECT_EQ(player.tempo(), 120.0f);
  EXPECT_EQ(player.ticksPerWhole(), 16u);
  const std::vector<TrackEvent>& e = player.track(0).events();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1].note, 44u);       // 100 + 200 wraps at 256
  EXPECT_EQ(e[1].start, 1u);       // 65535 + 2 wraps at 65536
  EXPECT_EQ(e[1].duration, 1u);    // 255 + 2 wraps at 256
  EXPECT_EQ(e[2].note, 74u);
  EXPECT_EQ(player.track(0).volume(), 127);  // a volume byte of 128 or more is ignored
}

// The notes are 60, 64 and 67, the starts 0, 1 and 1, and the durations 2, 0 (2 + 254 wraps at
// 256) and 1. Tick 0 turns 60 on. Tick 1 turns 64 on and off, then turns 67 on. Tick 2 turns off
// 60 and 67. Messages go to channel 3, the slot, at velocity 90, the track volume.
TEST(Player, TickFiresNoteOnThenNoteOffAndDurationZeroInTheSameTick) {
  RecordingMidi::install();
  Player player;
  // Notes 60 (tick 0, 2 ticks), 64 (tick 1, 0 ticks), 67 (tick 1, 1 tick).
  load(player, oneTrackSong(3, {60, 4, 3}, {0, 0, 1, 0, 0, 0}, {2, 254, 1}, 90));
  RecordingMidi::log.clear();
  for (int t = 0; t < 6; ++t) player.tick();
  EXPECT_EQ(RecordingMidi::notes(),
            (std::vector<std::string>{"on 3 60 90", "on 3 64 90", "off 3 64", "on 3 67 90",
                                      "off 3 60", "off 3 67"}));
  EXPECT_EQ(player.currentTick(), 6u);
  EXPECT_EQ(RecordingMidi::loaded.size(), 1u);  // the program was loaded before playback
}

// Tempo 140 with 32 ticks gives the 53 ms period. The 14 tracks must split into 1 speech, 6
// General MIDI and 7 synthesized instruments.
TEST(Player, ProductionSongLayout) {
  setGeneralMidiFactory(nullptr);
  openTestArchive();
  const Bytes& song = starterSongBytes();
  Player player;
  load(player, song);
  EXPECT_EQ(player.tempo(), 140.0f);
  EXPECT_EQ(player.ticksPerWhole(), 32u);
  EXPECT_EQ(player.timerPeriodMilliseconds(), 53u);
  ASSERT_EQ(player.trackCount(), 14);
  int speech = 0, generalMidi = 0, synthesized = 0;
  for (int slot = 0; slot < kInstrumentSlots; ++slot) {
    const Instrument* i = player.synth()->instrument(slot);
    if (!i) continue;
    speech += i->kind() == InstrumentKind::kSpeech;
    generalMidi += i->isGeneralMidi();
    synthesized += i->kind() == InstrumentKind::kSynthesized;
  }
  EXPECT_EQ(speech, 1);
  EXPECT_EQ(generalMidi, 6);
  EXPECT_EQ(synthesized, 7);
  EXPECT_EQ(player.synth()->instrument(15)->phraseCount(), 24);
  EXPECT_TRUE(player.synth()->instrument(9)->isGeneralMidi());
}

// Each case loads in a child process, which must exit with 255 and print the message. The message
// is matched as a regular expression.
TEST(PlayerDeathTest, UntrustedSongFilesFailWithAClearMessage) {
  RecordingMidi::install();
  openTestArchive();
  // Seventeen tracks, with every volume byte padded to 127.
  Bytes seventeen = {140, 32, 17};
  seventeen.resize(3 + 17, 127);
  Bytes badSpeech = oneTrackSong(0, {}, {}, {});
  // Removes the General MIDI kind and program so that other instrument bytes can follow.
  badSpeech.resize(badSpeech.size() - 2);
  badSpeech.insert(badSpeech.end(), {1, 1, 2, 'a', 0, 60, 8, 'b'});  // second word unterminated
  const struct {
    const char* name;
    Bytes song;
    const char* message;
  } cases[] = {
      {"empty", {}, "Error: test.sim is truncated: 1 bytes needed at offset 0, 0 left"},
      {"header cut", {140, 32}, "Error: test.sim is truncated: 1 bytes needed at offset 2, 0 left"},
      {"no volumes", {140, 32, 2, 127}, "Error: test.sim is truncated: 2 bytes needed at offset 3, 1 left"},
      {"tempo 0", {0, 32, 0}, "Error: test.sim: tempo 0 and ticks per whole note 32 must not be 0"},
      {"17 tracks", seventeen, "Error: test.sim: 17 tracks; a song has at most 16"},
      {"slot 16", oneTrackSong(16, {60}, {0, 0}, {4}),
       "Error: test.sim: track at offset 4 uses instrument slot 16; slots are 0 to 15"},
      {"note 128", oneTrackSong(0, {128}, {0, 0}, {4}),
       "Error: test.sim: track at offset 4, event 0 has note 128; notes are 0 to 127"},
      {"events cut", Bytes{120, 16, 1, 127, 0, 3, 0, 60, 0},
       "Error: test.sim is truncated: 12 bytes needed at offset 7, 2 left"},
      {"unknown kind", [] { Bytes s = oneTrackSong(0, {}, {}, {}); s[s.size() - 2] = 7; return s; }(),
       "Error: test.sim: unknown instrument kind 7 at offset 7"},
      {"no instrument", [] { Bytes s = oneTrackSong(0, {}, {}, {}); s.resize(s.size() - 2); return s; }(),
       "Error: test.sim is truncated: 1 bytes needed at offset 7, 0 left"},
      {"program 200", [] { Bytes s = oneTrackSong(0, {}, {}, {}); s.back() = 200; return s; }(),
       "Error: test.sim: General MIDI program 200 at offset 8 is above 127"},
      {"phrase past the end", badSpeech, "Error: test.sim is truncated"},
      {"trailing bytes", [] { Bytes s = oneTrackSong(0, {}, {}, {}); s.insert(s.end(), {1, 2, 3}); return s; }(),
       "Error: test.sim has 3 unexpected bytes after its last instrument"},
      {"too much sound", longSynthSong(6),
       "Error: Song file test.sim asks for 720 s of rendered sound; at most 600 s are allowed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          Player player;
          load(player, c.song);
        },
        ::testing::ExitedWithCode(255), c.message);
  }
  // Null data with a non-zero size must exit. The parentheses are escaped because the message is a
  // regular expression.
  EXPECT_EXIT(Player().load(nullptr, 3, "test.sim"), ::testing::ExitedWithCode(255),
              "Error: Called Player->load\\(\\) w/o data");
}
