// Each synthesis module over one second of sound, and sung phrases; the "x_realtime" counter
// is seconds of sound made per second of work.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/byte_reader.h"
#include "speech/speech.h"
#include "synthesis/amplitude.h"
#include "synthesis/combiners.h"
#include "synthesis/envelope.h"
#include "synthesis/filters.h"
#include "synthesis/module_chain.h"
#include "synthesis/oscillators.h"
#include "tests/speech/speech_fixture.h"

namespace {
// Every buffer holds one second of sound at 44100 samples per second.
constexpr int kSecond = 44100;

// With kIsRate the value is divided by the elapsed time. For example, 1000 iterations of one
// second each, run in 2 s, report 500.
void reportRealTime(benchmark::State& state, double secondsPerIteration) {
  state.counters["x_realtime"] = benchmark::Counter(
      secondsPerIteration * double(state.iterations()), benchmark::Counter::kIsRate);
}

Envelope sweep(float from, float to) {
  return Envelope::makeSegments({0, from, 1, to, 0, 0, 0, 0}, 1.0f);
}

// Noise rendered once gives each filter benchmark the same input.
std::vector<float> noiseSecond() {
  std::vector<float> s(kSecond);
  renderOscillator(Waveform::kNoise, Envelope::makeConstant(44100), s.data(), kSecond);
  return s;
}

// DenseRange runs waveforms 0 to 3 through the same 110-to-880 sweep.
void BM_Oscillator(benchmark::State& state) {
  const Waveform waveform = Waveform(state.range(0));
  const Envelope frequency = sweep(110, 880);
  std::vector<float> out(kSecond);
  for (auto _ : state) {
    renderOscillator(waveform, frequency, out.data(), kSecond);
    benchmark::DoNotOptimize(out.data());
  }
  reportRealTime(state, 1.0);
}
BENCHMARK(BM_Oscillator)->DenseRange(0, 3)->ArgName("waveform");

void BM_LowPass(benchmark::State& state) {
  const bool moving = state.range(0) != 0;
  // With moving set, cutoff and q change across the second. Otherwise they stay constant, which
  // separates the cost of following the envelopes.
  const Envelope cutoff = moving ? sweep(200, 8000) : Envelope::makeConstant(2000);
  const Envelope q = moving ? sweep(1, 4) : Envelope::makeConstant(2);
  const std::vector<float> input = noiseSecond();
  std::vector<float> s(kSecond);
  for (auto _ : state) {
    // The filter works in place, so the input is copied back each iteration and the copy is part
    // of the timed work.
    s = input;
    lowPass(cutoff, q, s.data(), kSecond);
    benchmark::DoNotOptimize(s.data());
  }
  reportRealTime(state, 1.0);
}
BENCHMARK(BM_LowPass)->Arg(0)->Arg(1)->ArgName("moving");

void BM_BandPass(benchmark::State& state) {
  const bool moving = state.range(0) != 0;
  const Envelope centre = moving ? sweep(200, 8000) : Envelope::makeConstant(2000);
  const Envelope radius = moving ? sweep(0.9f, 0.999f) : Envelope::makeConstant(0.99f);
  const std::vector<float> input = noiseSecond();
  std::vector<float> s(kSecond);
  for (auto _ : state) {
    s = input;
    bandPass(centre, radius, s.data(), kSecond);
    benchmark::DoNotOptimize(s.data());
  }
  reportRealTime(state, 1.0);
}
BENCHMARK(BM_BandPass)->Arg(0)->Arg(1)->ArgName("moving");

void BM_Amplitude(benchmark::State& state) {
  const std::vector<float> input = noiseSecond();
  std::vector<float> s(kSecond);
  const Envelope level = Envelope::makeSegments({0, 1, 0.12f, 0.4f, 0.19f, 0.15f, 0.32f, 0}, 1);
  // Fresh input every time: repeated scaling would sink into denormals.
  for (auto _ : state) {
    s = input;
    applyAmplitude(level, s.data(), kSecond);
    normalise(s.data(), kSecond);
    benchmark::DoNotOptimize(s.data());
  }
  reportRealTime(state, 1.0);
}
BENCHMARK(BM_Amplitude);

void BM_Combiner(benchmark::State& state) {
  const std::vector<float> input = noiseSecond();
  const std::vector<float> b = noiseSecond();
  std::vector<float> a(kSecond);
  for (auto _ : state) {
    a = input;
    // The result lands in a, which is reset from input at the top of each iteration.
    combineSignals(Combiner(state.range(0)), a, b);
    benchmark::DoNotOptimize(a.data());
  }
  reportRealTime(state, 1.0);
}
BENCHMARK(BM_Combiner)->DenseRange(0, 2)->ArgName("combiner");

// Building the tables: ten filter passes over the carrier table.
void BM_PhonemeSetLoad(benchmark::State& state) {
  // The table bytes are fetched once, so each iteration times only the construction of the
  // PhonemeSet.
  const std::vector<unsigned char>& bytes = starterTableBytes();
  for (auto _ : state) {
    const PhonemeSet set(bytes.data(), bytes.size(), "data\\speak.dat");
    benchmark::DoNotOptimize(set.noiseTable());
  }
}
BENCHMARK(BM_PhonemeSetLoad)->Unit(benchmark::kMillisecond);

void BM_SpeechPhrase(benchmark::State& state) {
  // "sing a song of robots": five words, six beats at tempo 140.
  const unsigned char block[] = {5, 's', 'I', 'N', 0, 64, 8,  '&', 0, 67, 4,
                                 's', 'O', 'N', 0, 62, 8, 'V', 'v', 0, 60, 4,
                                 'r', 'o', 'b', 'a', 't', 's', 0, 67, 16};
  const PhonemeSet& set = starterSet();
  double seconds = 0;
  for (auto _ : state) {
    // The reader and phrase are rebuilt each iteration, so parsing is timed along with rendering.
    ByteReader reader(block, sizeof block, "bench");
    SpeechPhrase phrase(&set);
    phrase.parse(reader, 140);
    const std::vector<float> sound = phrase.render();
    seconds = double(sound.size()) / kSecond;
    benchmark::DoNotOptimize(sound.data());
  }
  // The rendered sound's length sets the seconds reported per iteration.
  reportRealTime(state, seconds);
}
BENCHMARK(BM_SpeechPhrase)->Unit(benchmark::kMillisecond);

}  // namespace
