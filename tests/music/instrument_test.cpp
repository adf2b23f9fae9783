// Instrument blocks: sample and pitch choice, sample lengths, the empty chain, and parallel
// rendering giving exactly the serial result.
#include <gtest/gtest.h>

#include <vector>

#include "core/byte_reader.h"
#include "music/instrument.h"
#include "music/player.h"
#include "music/sound_output.h"
#include "music_fixture.h"

namespace {
// Builds an instrument at tempo 140, wired to the synth's music port, mixer and note queue. It
// then checks that calculate reports consuming every byte of the block.
std::unique_ptr<Instrument> calculated(Synth& synth, const std::vector<unsigned char>& block) {
  auto instrument = std::make_unique<Instrument>(
      140.0f, InstrumentOutput{&synth.musicPort(), &synth.mixer(), &synth.noteQueue()});
  ByteReader reader(block.data(), block.size(), "block");
  EXPECT_EQ(instrument->calculate(reader), block.size());
  return instrument;
}

// Starts with kind byte 1 and a phrase count, then five bytes per phrase. The fourth byte is 60 +
// i, so 21 phrases carry the values 60 to 80.
std::vector<unsigned char> speechBlock(int phrases) {
  std::vector<unsigned char> block = {1, static_cast<unsigned char>(phrases)};
  for (int i = 0; i < phrases; ++i) {
    const unsigned char phrase[] = {1, 'a', 0, static_cast<unsigned char>(60 + i), 1};
    block.insert(block.end(), std::begin(phrase), std::end(phrase));
  }
  return block;
}
}  // namespace

// The single-sample square always uses sample 0 at the played note. Speech picks sample note - 60,
// clamped to 0..20: 65 gives 5, 50 gives 0, 90 gives 20. It always plays at pitch 60, as recorded.
TEST(Instrument, SingleSampleFollowsTheNoteAndPhrasesPlayAsRecorded) {
  setGeneralMidiFactory(nullptr);
  openTestArchive();
  Synth synth(140);
  const auto square = calculated(synth, {0, 2, 0, 0, 0, 0x80, 0x43, 0, 0, 0x80, 0x3F, 255});
  const auto speech = calculated(synth, speechBlock(21));
  ASSERT_EQ(square->sampleCount(), 1);
  ASSERT_EQ(speech->sampleCount(), 21);
  const struct {
    const Instrument* instrument;
    int note, sample, pitch;
  } cases[] = {{square.get(), 60, 0, 60}, {square.get(), 72, 0, 72}, {square.get(), 20, 0, 20},
               {speech.get(), 60, 0, 60}, {speech.get(), 80, 20, 60}, {speech.get(), 90, 20, 60},
               {speech.get(), 50, 0, 60}, {speech.get(), 65, 5, 60}};
  for (const auto& c : cases) {
    const Instrument::SampleChoice choice = c.instrument->chooseSample(c.note);
    EXPECT_EQ(choice.sample, c.sample) << c.note;
    EXPECT_EQ(choice.pitchNote, c.pitch) << c.note;
  }
  // One second renders 44100 samples; its single-precision duration rounds back to 1 s.
  EXPECT_EQ(square->sampleLength(0), 44100u);
  // An index past the only sample still gives the full second. For speech, index 99 must equal the
  // last sample's length.
  EXPECT_EQ(square->sampleLength(7), 44100u);
  EXPECT_EQ(speech->sampleLength(99), speech->sampleLength(20));
}

// Truncating duration times 44100 gives one less than the sample count: 1 gives 0 and 4 gives 3.
TEST(Instrument, SampleLengthKeepsOneLessThanMostRenderedLengths) {
  EXPECT_EQ(std::uint32_t(double(sampleDuration(1)) * 44100.0), 0u);
  EXPECT_EQ(std::uint32_t(double(sampleDuration(4)) * 44100.0), 3u);
}

// Kind 0 followed only by the end byte 255 yields an empty sample. A note on it leaves no active
// voice after 100 frames are mixed.
TEST(Instrument, ChainOfOnlyTheEndByteIsSilent) {
  setGeneralMidiFactory(nullptr);
  Synth synth(140);
  const auto empty = calculated(synth, {0, 255});
  EXPECT_EQ(empty->sample(0).size(), 0u);
  empty->noteEvent(60, 127);
  // 200 floats hold 100 interleaved stereo frames.
  std::vector<float> out(200);
  synth.mixer().render(out.data(), 100);
  EXPECT_EQ(synth.mixer().voices().activeCount(), 0);
}

TEST(Instrument, NaNFromACorruptRecipeBecomesSilence) {
  setGeneralMidiFactory(nullptr);
  Synth synth(140);
  const auto nan = calculated(synth, {0, 0, 0, 0, 0, 0xDC, 0x43, 0x0A, 0xD7, 0x23, 0x3C,  // sine
                                      102, 0, 0, 0, 0xC0, 0x7F,  // amplitude NaN
                                      255});
  // The NaN amplitude must not reach the output: all 440 samples must be zero.
  ASSERT_EQ(nan->sample(0).size(), 440u);
  for (std::int16_t v : nan->sample(0)) ASSERT_EQ(v, 0);
}

// A General MIDI block of kind 2 and program 33 is loaded into slot 9 and consumes 2 bytes. Each
// note sends a program change on the slot's channel first, and velocity 0 is sent as a note-off.
// The note for empty slot 3 sends nothing.
TEST(Instrument, GeneralMidiNotesGoToTheSlotsChannelAtOnce) {
  RecordingMidi::install();
  Synth synth(140);
  std::vector<unsigned char> block = {2, 33};
  ByteReader reader(block.data(), block.size(), "block");
  EXPECT_EQ(synth.loadInstrument(reader, 9), 2u);
  RecordingMidi::log.clear();
  synth.noteEvent(9, 36, 100);
  synth.noteEvent(9, 36, 0);
  synth.noteEvent(3, 40, 100);  // empty slot
  EXPECT_EQ(RecordingMidi::log, (std::vector<std::string>{"program 9 33", "on 9 36 100",
                                                          "program 9 33", "off 9 36"}));
}

// The song is loaded with 1 and with 4 as the last load argument. Every instrument slot must match
// in its samples and durations. At least seven compared samples keep the test from passing on an
// empty song.
TEST(Instrument, ParallelRenderEqualsSerialRender) {
  setGeneralMidiFactory(nullptr);
  openTestArchive();
  const std::vector<unsigned char>& song = starterSongBytes();
  Player serial, parallel;
  serial.load(song.data(), song.size(), "test.sim", 1);
  parallel.load(song.data(), song.size(), "test.sim", 4);
  int compared = 0;
  for (int slot = 0; slot < kInstrumentSlots; ++slot) {
    Instrument* a = serial.synth()->instrument(slot);
    Instrument* b = parallel.synth()->instrument(slot);
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a) continue;
    ASSERT_EQ(a->sampleCount(), b->sampleCount());
    for (int i = 0; i < a->sampleCount(); ++i, ++compared) {
      EXPECT_EQ(a->sample(i), b->sample(i)) << "slot " << slot << " sample " << i;
      EXPECT_EQ(a->duration(i), b->duration(i));
    }
  }
  EXPECT_GE(compared, 7);
}
