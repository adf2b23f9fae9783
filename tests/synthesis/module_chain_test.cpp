#include <gtest/gtest.h>

#include <cmath>

#include "chain_bytes.h"
#include "synthesis/module_chain.h"

namespace {

// The detuned square pair of the song: two squares mixed, shaped by an envelope.
ChainBytes squarePair() {
  ChainBytes c;
  c.u8(2).constant(261.6256f).f32(1.0f);
  c.u8(3).constant(263.4453f).f32(1.0f);
  c.u8(150);
  c.u8(102).segments({0, 1, 0.19f, 0.5f, 0.8f, 0.5f, 0.08f, 0});
  c.u8(255);
  return c;
}

// The noise hit: noise with a falling rate, shaped by an envelope.
ChainBytes noiseHit() {
  ChainBytes c;
  c.u8(4).segments({0, 1000, 0.2f, 100, 0, 0, 0, 0}).f32(0.18f);
  c.u8(102).segments({0, 1, 0.12f, 0.4f, 0.19f, 0.15f, 0.32f, 0});
  c.u8(255);
  return c;
}

TEST(ModuleChain, SquarePairRendersOneSecondAtItsPitch) {
  const ChainBytes c = squarePair();
  ByteReader reader = c.reader();
  SignalPair pair;
  renderModuleChain(reader, pair);
  EXPECT_EQ(reader.position(), c.bytes.size());
  EXPECT_EQ(pair.length(kBufferA), 44100);
  EXPECT_EQ(pair.length(kBufferB), 44100);
  const float* a = pair.buffers[kBufferA].data();
  EXPECT_GT(toneStrength(a, 44100, 262.5), 4 * toneStrength(a, 44100, 220));
  EXPECT_GT(toneStrength(a, 44100, 262.5), 4 * toneStrength(a, 44100, 330));
  // Starts at level 1 (both squares low: mix -1), ends silent.
  EXPECT_EQ(a[0], -1.0f);
  EXPECT_NEAR(a[44099], 0.0f, 0.01f);
}

TEST(ModuleChain, SizeWalkMatchesRendering) {
  for (const ChainBytes& c : {squarePair(), noiseHit()}) {
    ByteReader sizer = c.reader();
    EXPECT_EQ(moduleChainSize(sizer), c.bytes.size());
    ByteReader renderer = c.reader();
    const std::vector<float> sound = renderInstrumentSound(renderer);
    EXPECT_EQ(renderer.position(), c.bytes.size());
    EXPECT_FALSE(sound.empty());
  }
}

TEST(ModuleChain, NoiseHitIsTheSameOnEveryRender) {
  const ChainBytes c = noiseHit();
  ByteReader r1 = c.reader(), r2 = c.reader();
  const std::vector<float> a = renderInstrumentSound(r1), b = renderInstrumentSound(r2);
  EXPECT_EQ(a.size(), 7938u);  // 0.18 s
  EXPECT_EQ(a, b);
}

TEST(ModuleChain, DurationOfAnExistingBufferIsIgnored) {
  ChainBytes c;
  c.u8(0).constant(100).f32(0.5f);
  c.u8(6).constant(100).f32(-1.0f);  // sawtooth over the same buffer A
  c.u8(255);
  ByteReader reader = c.reader();
  SignalPair pair;
  renderModuleChain(reader, pair);
  EXPECT_EQ(pair.length(kBufferA), 22050);
  EXPECT_FALSE(pair.created[kBufferB]);
  EXPECT_EQ(pair.buffers[kBufferA][0], -1.0f);  // the sawtooth replaced the sine
}

TEST(ModuleChain, BuffersOfDifferentLengthsStayInsideTheirBuffers) {
  // Squares at 0.01 Hz stay at -1. B past its end counts as silence; A keeps its length.
  struct Case {
    float durationA, durationB;
    int combiner;
    float lastOfA;
  } cases[] = {
      {1.0f, 0.1f, 150, -0.5f},  // mix
      {1.0f, 0.1f, 151, 0.0f},   // ring modulation
      {1.0f, 0.1f, 152, 0.0f},   // difference: abs(-1 - 0) - 1
      {0.1f, 1.0f, 150, -1.0f},
  };
  for (const Case& c : cases) {
    ChainBytes chain;
    chain.u8(2).constant(0.01f).f32(c.durationA);
    chain.u8(3).constant(0.01f).f32(c.durationB);
    chain.u8(c.combiner).u8(255);
    ByteReader reader = chain.reader();
    SignalPair pair;
    renderModuleChain(reader, pair);
    EXPECT_EQ(pair.length(kBufferA), int(c.durationA * 44100));
    EXPECT_EQ(pair.length(kBufferB), int(c.durationB * 44100));
    EXPECT_EQ(pair.buffers[kBufferA].back(), c.lastOfA) << c.combiner;
  }
}

TEST(ModuleChain, EmptyChainAndShortBuffersFadeInsideTheBuffer) {
  ChainBytes empty;
  empty.u8(255);
  ByteReader reader = empty.reader();
  EXPECT_TRUE(renderInstrumentSound(reader).empty());

  std::vector<float> shortOne(10, 1.0f);
  fadeOutTail(shortOne.data(), shortOne.size());
  EXPECT_NEAR(shortOne[0], 9 * 0.02f, 1e-6f);  // the last ten steps of the ramp
  EXPECT_EQ(shortOne[9], 0.0f);

  std::vector<float> longOne(100, 1.0f);
  fadeOutTail(longOne.data(), longOne.size());
  EXPECT_EQ(longOne[49], 1.0f);
  EXPECT_NEAR(longOne[50], 0.98f, 1e-6f);
  EXPECT_EQ(longOne[99], 0.0f);
}

TEST(ModuleChainDeath, UnsupportedAndUnknownModulesAreFatal) {
  struct Case {
    int code;
    const char* message;
  } cases[] = {
      {104, "Error: overdrive not supported"},
      {105, "Error: overdrive not supported"},
      {54, "Error: Bandstop seems to be Bandpass!"},
      {57, "Error: Highpass doesn't support resonance until now!"},
      {42, "Error: song.sim: unknown synthesis module 42 at offset 10"},
      {200, "Error: song.sim: unknown synthesis module 200 at offset 10"},
  };
  for (const Case& c : cases) {
    ChainBytes chain;
    chain.u8(0).constant(100).f32(0.01f);
    chain.u8(c.code).constant(1).constant(1).u8(255);
    ByteReader reader = chain.reader("song.sim");
    SignalPair pair;
    EXPECT_EXIT(renderModuleChain(reader, pair), ::testing::ExitedWithCode(255), c.message)
        << c.code;
  }
}

TEST(ModuleChainDeath, TruncatedChainAndBadDurationsNameTheFile) {
  ChainBytes truncated;
  truncated.u8(0).constant(100);  // no duration, no end byte
  ByteReader r1 = truncated.reader("song.sim");
  EXPECT_EXIT(moduleChainSize(r1), ::testing::ExitedWithCode(255), "Error: song.sim is truncated");

  // The compiler's limit is the engine's: 60 s is the longest oscillator, checked before any
  // rendering, so walking the chain for its size already refuses it.
  for (float duration : {-5.0f, NAN, INFINITY, 60.01f, 1.0e9f}) {
    ChainBytes bad;
    bad.u8(0).constant(100).f32(duration).u8(255);
    ByteReader r2 = bad.reader("song.sim");
    EXPECT_EXIT(moduleChainSize(r2), ::testing::ExitedWithCode(255),
                "Error: song.sim: oscillator duration .* s at offset 0 is not 0 to 60 s")
        << duration;
  }
  ChainBytes longest;
  longest.u8(0).constant(100).f32(60.0f).u8(1).constant(100).f32(0.5f).u8(255);
  ByteReader r3 = longest.reader("song.sim");
  std::uint64_t samples = 0;
  EXPECT_EQ(moduleChainSize(r3, &samples), longest.bytes.size());
  EXPECT_EQ(samples, 60u * 44100u + 22050u);  // both buffers count
}

}  // namespace
