// songc: sources compile to the bytes the player reads (checked through the player itself),
// phrase timings follow the ticks, and source errors name file and line.
#include <gtest/gtest.h>

#include "music/player.h"
#include "music/track.h"
#include "tests/music/music_fixture.h"
#include "speech/speech.h"
#include "tools/song_compiler.h"

TEST(SongCompiler, RoundTripThroughThePlayer) {
  RecordingMidi::install();
  openTestArchive();
  const std::vector<unsigned char> song = compileSong(R"(
tempo 100      # comment
ticks 16
instrument keys gm 4
instrument voice speech
  phrase hi "Hi there" h%:A4:8 DEr:G4:8
end
pattern riff
  C4/4 [E4 G4]/8. r/16
end
track keys slot 2 volume 90 instrument keys
  play riff x2 +2
  bar 3 gate 0.5 kick/2
end
track voice slot 15 instrument voice
  bar 2 sing hi
end
)");
  Player player;
  player.load(song.data(), song.size(), "song");
  EXPECT_EQ(player.tempo(), 100.0f);
  ASSERT_EQ(player.trackCount(), 2);
  const Track& keys = player.track(0);
  EXPECT_EQ(keys.slot(), 2);
  EXPECT_EQ(keys.volume(), 90);
  const std::vector<TrackEvent>& e = keys.events();
  ASSERT_EQ(e.size(), 7u);
  const TrackEvent expected[] = {{0, 4, 62}, {4, 3, 66}, {4, 3, 69}, {8, 4, 62},
                                 {12, 3, 66}, {12, 3, 69}, {32, 4, 36}};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(e[i].start, expected[i].start) << i;
    EXPECT_EQ(e[i].duration, expected[i].duration) << i;
    EXPECT_EQ(e[i].note, expected[i].note) << i;
  }
  EXPECT_EQ(player.synth()->instrument(2)->program(), 4u);
  const Instrument& voice = *player.synth()->instrument(15);
  ASSERT_EQ(voice.phraseCount(), 1);
  EXPECT_EQ(voice.phrase(0).words()[1].letters, "DEr");
  const TrackEvent sung = player.track(1).events()[0];
  EXPECT_EQ(sung.start, 16u);
  EXPECT_EQ(sung.note, 60u);
  EXPECT_EQ(sung.duration, 8u);  // two beats of a 16-tick bar
}

TEST(SongCompiler, TimingsOfThePhrasesFollowTheTimerPeriod) {
  const SongCompileResult r = compileSongSource(R"(
tempo 140
ticks 32
instrument voice speech
  phrase a "Line one" la:C4:16 wVn:C4:16
end
track v slot 15 instrument voice
  bar 3 sing a
end
)", "s");
  ASSERT_TRUE(r.errors.empty());
  ASSERT_EQ(r.timings.size(), 1u);
  // Bar 3 starts at tick 64; ticks are 53 ms apart; a bar of song time lasts 4 beats.
  EXPECT_NEAR(r.timings[0].start, 64 * 0.053, 1e-4);
  EXPECT_NEAR(r.timings[0].end - r.timings[0].start, 240.0 / 140, 1e-4);
  EXPECT_EQ(formatPhraseTimings(r.timings), "3.392 5.106 words=4.249,5.106 Line one\n");
}

TEST(SongCompiler, SyllablesJoinTheirWordAndSungNotesLastUntilThePhraseEnds) {
  const SongCompileResult r = compileSongSource(R"(
tempo 140
ticks 32
instrument voice speech
  phrase a "robot G#3" ro:C4:8 +bAt:D4:8 &:G#3:16   # "#" inside a token is a sharp
end
track v slot 15 instrument voice
  sing a
  bar 3 sing a/t8
end
)", "s");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0];
  ASSERT_EQ(r.timings.size(), 2u);
  // Two lyric words: "ro" and "bAt" make one, so the sweep has two word ends.
  EXPECT_EQ(formatPhraseTimings({r.timings[0]}), "0.000 1.714 words=0.857,1.714 robot G#3\n");
  RecordingMidi::install();
  openTestArchive();
  Player player;
  player.load(r.bytes.data(), r.bytes.size(), "s");
  const std::vector<TrackEvent>& e = player.track(0).events();
  ASSERT_EQ(e.size(), 2u);
  // 32 eighths of a beat are 1.714 s of sound, but 32 ticks only 1.696 s: the note is held
  // until the sample has ended; a length given with the phrase is kept.
  EXPECT_EQ(e[0].duration, 33u);
  EXPECT_EQ(e[1].duration, 8u);
  EXPECT_EQ(player.synth()->instrument(15)->phrase(0).words()[1].letters, "bAt");
}

TEST(SongCompiler, ErrorsNameFileAndLine) {
  std::string manyPhrases = "instrument x speech\n";
  for (int i = 0; i < 69; ++i) manyPhrases += "  phrase p" + std::to_string(i) + " \"L\" a:C4:8\n";
  manyPhrases += "end\n";
  // A chord of 100 sampled notes: one more request than the player's note queue holds.
  std::string crowdedTick = "instrument x synth\n  sine A 440 1\nend\ntrack t slot 1 instrument x\n  [";
  for (int n = 0; n < 100; ++n) crowdedTick += std::to_string(n) + " ";
  crowdedTick += "]/4\nend\n";
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"tempo 300\n", "s.txt:1: tempo 300 is not a whole number from 1 to 255"},
      {"instrument x synth\n  wobble A\nend\n", "s.txt:2: unknown module \"wobble\""},
      {"instrument x synth\n  lowpass A 12000 1\nend\n", "s.txt:2: cutoff 12000.000000 is out of range"},
      {"instrument x synth\n  sine A 440 1\n", "s.txt:1: block has no \"end\""},
      {"instrument x speech\n  phrase p \"L\" qa:C4:8\nend\n", "s.txt:2: phoneme letter 'q' unknown"},
      {"instrument x speech\n  phrase p \"L a:C4:8\nend\n", "s.txt:2: unterminated quoted text"},
      {"instrument x gm 1\ntrack t slot 16 instrument x\nend\n",
       "s.txt:2: slot 16 is not a whole number from 0 to 15"},
      {"instrument x gm 1\ntrack t slot 1 instrument x\n  H4/4\nend\n",
       "s.txt:3: \"H4\" is not a note (C4 is 60, 0 to 127)"},
      {"ticks 24\ninstrument x gm 1\ntrack t slot 1 instrument x\n  C4/16\nend\n",
       "s.txt:4: note value 16 is not a whole number of ticks at 24 ticks per whole note"},
      {"instrument x gm 1\ntrack t slot 1 instrument x\n  play nothing\nend\n",
       "s.txt:3: no pattern \"nothing\""},
      {"", "s.txt:1: the song has no track"},
      // The player would reject these files.
      {"instrument x synth\n  sine A 440 1\n  square B 440 -\nend\n",
       "s.txt:3: buffer B does not exist yet: give its duration"},
      {manyPhrases.c_str(), "s.txt:1: a speech instrument holds at most 68 phrases (notes 60 to 127)"},
      {"instrument x synth\n  sine A 440 61\nend\n",
       "s.txt:2: duration must be above 0 and at most 60 seconds"},
      {"instrument x speech\n  phrase p \"L\" +a:C4:8\nend\n",
       "s.txt:2: the first word of a phrase joins no word before it"},
      // The sweep would fall back to an even one: "again" sung as two words.
      {"instrument x speech\n  phrase p \"sing it  again\" sIN:B3:8 It:C4:4 &:B3:4 gEn:A3:12\nend\n",
       "s.txt:2: phrase \"p\" has 4 sung and 3 written words (join the syllables of a word with \"+\")"},
      {"instrument x speech\n  phrase p \"\" a:C4:8\nend\n",
       "s.txt:2: phrase \"p\" has 1 sung and 0 written words (join the syllables of a word with \"+\")"},
      {crowdedTick.c_str(), "s.txt:4: 100 sampled notes start or stop at tick 0; the note queue holds 99"},
      // Both tracks would play the later instrument.
      {"instrument x gm 1\ninstrument y gm 2\ntrack t slot 1 instrument x\nend\n"
       "track u slot 1 instrument y\nend\n",
       "s.txt:5: slot 1 already plays instrument \"x\"; a slot holds one instrument"},
  };
  for (const auto& c : cases) {
    const SongCompileResult r = compileSongSource(c.source, "s.txt");
    ASSERT_EQ(r.errors.size(), 1u) << c.source;
    EXPECT_EQ(r.errors[0], c.error);
  }
}
