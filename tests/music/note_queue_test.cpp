// The note request ring and the sample path of the instruments: queue limits, note cuts,
// velocity 0 as note-off, and exact replay of a sample at note 60.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/byte_reader.h"
#include "music/instrument.h"
#include "music/sound_output.h"
#include "music_fixture.h"

namespace {
// A one-sample instrument: a 0.05 s square wave at middle C.
const std::vector<unsigned char> kSquareBlock = {
    0, 2, 0, 0x0A, 0xD7, 0x82, 0x43,  // square into A, constant 261.68 Hz
    0xCD, 0xCC, 0x4C, 0x3D,           // 0.05 s
    255};

// Loads the square block into slot 0 of a tempo-120 synth and renders it with argument 1 before
// any note is played.
struct SquareSynth {
  SquareSynth() : synth(120) {
    ByteReader reader(kSquareBlock.data(), kSquareBlock.size(), "block");
    synth.loadInstrument(reader, 0);
    synth.renderInstruments(1);
  }
  // Mixes the given number of stereo frames into 2 × frames interleaved floats.
  std::vector<float> render(int frames) {
    std::vector<float> out(std::size_t(frames) * 2);
    synth.mixer().render(out.data(), frames);
    return out;
  }
  Synth synth;
};
}  // namespace

// The ring holds 99 requests, and the hundredth push fails. One pop frees room for one more push.
// After clear, the size is 0 and pop fails.
TEST(NoteQueue, HoldsNinetyNineRequests) {
  NoteQueue queue;
  for (int i = 0; i < 99; ++i) ASSERT_TRUE(queue.push(NoteRequest{})) << i;
  EXPECT_FALSE(queue.push(NoteRequest{}));
  NoteRequest r;
  EXPECT_TRUE(queue.pop(r));
  EXPECT_TRUE(queue.push(NoteRequest{}));
  queue.clear();
  EXPECT_EQ(queue.size(), 0);
  EXPECT_FALSE(queue.pop(r));
}

// With no render in between, 99 sample notes fill the queue. The hundredth ends the process with
// "Error: queue full" instead of being dropped.
TEST(NoteQueueDeathTest, HundredthWaitingSampleNoteIsFatal) {
  setGeneralMidiFactory(nullptr);
  SquareSynth s;
  for (int i = 0; i < 99; ++i) s.synth.noteEvent(0, i, 100);
  EXPECT_EXIT(s.synth.noteEvent(0, 99, 100), ::testing::ExitedWithCode(255), "Error: queue full");
}

// At note 60 and velocity 127, frame i must equal sample[i] / 32767 on both channels. 3000 frames
// outlast the roughly 0.05 × 44100 = 2205-frame sample, so the frame after it must be silent and
// no voice left.
TEST(SamplePath, NoteSixtyReplaysTheSampleExactlyAtFullVolume) {
  setGeneralMidiFactory(nullptr);
  SquareSynth s;
  const std::vector<std::int16_t>& sample = s.synth.instrument(0)->sample(0);
  ASSERT_EQ(sample.size(), s.synth.instrument(0)->sampleLength(0));
  s.synth.noteEvent(0, 60, 127);
  const std::vector<float> out = s.render(3000);
  for (std::size_t i = 0; i < sample.size(); ++i) {
    ASSERT_FLOAT_EQ(out[2 * i], sample[i] / 32767.0f) << i;
    ASSERT_FLOAT_EQ(out[2 * i + 1], sample[i] / 32767.0f) << i;
  }
  EXPECT_EQ(out[2 * sample.size()], 0.0f);
  EXPECT_EQ(s.synth.mixer().voices().activeCount(), 0);
}

// Playing note 60 again replaces its voice, so the count stays 1, while note 64 adds a second
// voice. Velocity 0 on 60 removes that voice by the next render, and stopAll removes the rest at
// once.
TEST(SamplePath, RepeatedNoteCutsTheOldVoiceAndVelocityZeroStopsIt) {
  setGeneralMidiFactory(nullptr);
  SquareSynth s;
  s.synth.noteEvent(0, 60, 127);
  s.render(10);
  s.synth.noteEvent(0, 60, 127);
  s.render(10);
  EXPECT_EQ(s.synth.mixer().voices().activeCount(), 1);
  s.synth.noteEvent(0, 64, 127);
  s.render(10);
  EXPECT_EQ(s.synth.mixer().voices().activeCount(), 2);
  s.synth.noteEvent(0, 60, 0);
  s.render(10);
  EXPECT_EQ(s.synth.mixer().voices().activeCount(), 1);
  s.synth.instrument(0)->stopAll();
  EXPECT_EQ(s.synth.mixer().voices().activeCount(), 0);
}

// Note 72 plays at twice the rate, so output frame i matches sample[2i]. The sample runs out about
// half as early, and frame 1102 is already silent.
TEST(SamplePath, OctaveUpPlaysEveryOtherSample) {
  setGeneralMidiFactory(nullptr);
  SquareSynth s;
  const std::vector<std::int16_t>& sample = s.synth.instrument(0)->sample(0);
  s.synth.noteEvent(0, 72, 127);
  const std::vector<float> out = s.render(1200);
  for (std::size_t i = 0; i < 1100; ++i) ASSERT_FLOAT_EQ(out[2 * i], sample[2 * i] / 32767.0f) << i;
  EXPECT_EQ(out[2 * 1102], 0.0f);
}

// before[198] is the left channel of frame 99, the last frame mixed before the stop. The first
// frame after the stop is that level times 255/256. Frame i then stays under (kReleaseSamples - 1
// - i) / kReleaseSamples, and everything from kReleaseSamples on is exactly 0.
TEST(SamplePath, AStoppedVoiceFadesOutInsteadOfBeingCut) {
  setGeneralMidiFactory(nullptr);
  SquareSynth s;
  s.synth.noteEvent(0, 60, 127);
  const std::vector<float> before = s.render(100);
  s.synth.noteEvent(0, 60, 0);
  const std::vector<float> after = s.render(400);
  EXPECT_EQ(s.synth.mixer().voices().activeCount(), 0);
  // The square keeps its magnitude, so the fade alone shapes it: from just under full level
  // at the stop down to silence within the release.
  EXPECT_NEAR(std::fabs(after[0]), std::fabs(before[198]) * 255 / 256, 1e-4f);
  for (std::size_t i = 0; i + 1 < kReleaseSamples; ++i)
    ASSERT_LE(std::fabs(after[2 * i]), float(kReleaseSamples - 1 - i) / kReleaseSamples + 1e-4f) << i;
  for (std::size_t i = kReleaseSamples; i < 400; ++i) ASSERT_EQ(after[2 * i], 0.0f) << i;
}
