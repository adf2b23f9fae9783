/*
 * Checks how readEnvelope and the Envelope factories turn an envelope record into values over
 * time: form byte 1 followed by eight floats as four (time, level) pairs scaled to the buffer's
 * duration, or form byte 0 followed by one constant float. Each case builds the record with
 * ChainBytes, reads it with a duration, samples value() and checks how many bytes were consumed.
 * An unknown form byte is fatal and names the file and offset.
 */
#include <gtest/gtest.h>

#include "chain_bytes.h"
#include "synthesis/envelope.h"

namespace {

struct EnvelopeCase {
  const char* name;
  std::vector<float> segments;
  float duration;
  float t;
  float expected;
};

TEST(Envelope, SegmentsScaleToTheBufferDuration) {
  // For "second segment": four shares of 1 over 4 s give 1 s each; the level goes 0→1, then 1→0.5
  // over 1..2 s, so t = 1.5 gives 0.75. The cases also expect 0 at t equal to the duration and
  // later.
  const EnvelopeCase cases[] = {
      // First segment empty: a straight fall from 1000 to 100 over the whole 0.18 s.
      {"empty first, start", {0, 1000, 0.2f, 100, 0, 0, 0, 0}, 0.18f, 0.0f, 1000},
      {"empty first, middle", {0, 1000, 0.2f, 100, 0, 0, 0, 0}, 0.18f, 0.09f, 550},
      {"empty first, end", {0, 1000, 0.2f, 100, 0, 0, 0, 0}, 0.18f, 0.18f, 0},
      {"empty first, after", {0, 1000, 0.2f, 100, 0, 0, 0, 0}, 0.18f, 1.0f, 0},
      // A single ramp from 0 to 1000 over the whole buffer.
      {"ramp, start", {1, 1000, 0, 0, 0, 0, 0, 0}, 2.0f, 0.0f, 0},
      {"ramp, quarter", {1, 1000, 0, 0, 0, 0, 0, 0}, 2.0f, 0.5f, 250},
      {"ramp, near end", {1, 1000, 0, 0, 0, 0, 0, 0}, 2.0f, 1.999f, 999.5f},
      {"before zero", {1, 1000, 0, 0, 0, 0, 0, 0}, 2.0f, -0.1f, 0},
      // Four segments of equal share over 4 s.
      {"second segment", {1, 1, 1, 0.5f, 1, 0.5f, 1, 0}, 4.0f, 1.5f, 0.75f},
      {"third segment", {1, 1, 1, 0.5f, 1, 0.5f, 1, 0}, 4.0f, 2.5f, 0.5f},
      {"fourth segment", {1, 1, 1, 0.5f, 1, 0.5f, 1, 0}, 4.0f, 3.5f, 0.25f},
      // A negative time drops its segment (time and level 0).
      {"negative segment left out", {1, 1, -1, 5, 0, 0, 0, 0}, 1.0f, 0.5f, 0},
  };
  for (const EnvelopeCase& c : cases) {
    ChainBytes b;
    b.u8(1);
    for (float v : c.segments) b.f32(v);
    ByteReader reader = b.reader();
    const Envelope e = readEnvelope(reader, c.duration);
    EXPECT_NEAR(e.value(c.t), c.expected, 0.01f) << c.name;
    // 33 bytes: the form byte plus eight 4-byte floats.
    EXPECT_EQ(reader.position(), 33u) << c.name;
  }
}

TEST(Envelope, ConstantHoldsAtAnyTime) {
  ChainBytes b;
  b.constant(261.6256f);
  ByteReader reader = b.reader();
  const Envelope e = readEnvelope(reader, 0.5f);
  // 5 bytes: the form byte and one float.
  EXPECT_EQ(reader.position(), 5u);
  for (float t : {-1.0f, 0.0f, 0.5f, 100.0f}) EXPECT_EQ(e.value(t), 261.6256f);
}

// The shares add up to zero, so scaling by their total would divide by zero; the value must come
// out 0 at every time.
TEST(Envelope, AllZeroTimesGiveSilenceNotNaN) {
  const Envelope e = Envelope::makeSegments({0, 1, 0, 1, 0, 1, 0, 1}, 1.0f);
  for (float t : {0.0f, 0.5f, 2.0f}) EXPECT_EQ(e.value(t), 0.0f);
}

TEST(EnvelopeDeath, UnknownFormNamesTheFile) {
  ChainBytes b;
  b.u8(7).f32(1);
  ByteReader reader = b.reader("song.sim");
  // Offset 0 is where the form byte sits.
  EXPECT_EXIT(readEnvelope(reader, 1.0f), ::testing::ExitedWithCode(255),
              "Error: song.sim: unknown envelope form 7 at offset 0");
}

}  // namespace
