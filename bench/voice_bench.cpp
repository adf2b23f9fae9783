// Our voice against espeak-ng: the counter "x_realtime_cpu" is seconds of voice produced per
// second of CPU time (the process's own for our voice, the child's for espeak-ng, which writes
// its 22050 Hz WAV to a pipe). espeak-ng is skipped when it is not installed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>
#include <vector>

#include "speech/speech.h"
#include "tests/speech/speech_fixture.h"

namespace {
// About four seconds of a sung line, and the same words for espeak-ng.
const std::vector<PhraseWord> kLine = {{"ren", 64, 8},  {"An", 64, 4},  {"D&", 62, 4},
                                       {"dom", 60, 12}, {"And", 57, 4}, {"D&", 60, 4},
                                       {"lAmps", 62, 8}, {"ar", 60, 4}, {"lo", 57, 24},
                                       {"&", 57, 4},    {"robAt", 60, 8}, {"&v", 60, 4},
                                       {"bAks&z", 62, 8}, {"Iz", 57, 4}, {"sIN", 60, 8}};
const char* kText = "Rain on the dome and the lamps are low, a robot of boxes is singing";

double cpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void BM_OurVoice(benchmark::State& state) {
  const std::vector<unsigned char> block = phraseBlock(kLine);
  const PhonemeSet& set = starterSet();
  double voice = 0;
  const double cpu0 = cpuSeconds(RUSAGE_SELF);
  for (auto _ : state) {
    ByteReader reader(block.data(), block.size(), "bench");
    SpeechPhrase phrase(&set);
    phrase.parse(reader, 140);
    const std::vector<float> sound = phrase.render();
    voice += double(sound.size()) / 44100.0;
    benchmark::DoNotOptimize(sound.data());
  }
  state.counters["x_realtime_cpu"] = voice / (cpuSeconds(RUSAGE_SELF) - cpu0);
}
BENCHMARK(BM_OurVoice)->Unit(benchmark::kMillisecond);

void BM_EspeakNg(benchmark::State& state) {
  if (std::system("command -v espeak-ng >/dev/null 2>&1") != 0) {
    state.SkipWithError("espeak-ng is not installed");
    return;
  }
  const std::string command = std::string("espeak-ng --stdout \"") + kText + "\"";
  double voice = 0;
  const double cpu0 = cpuSeconds(RUSAGE_CHILDREN);
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    std::size_t bytes = 0;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) bytes += n;
    pclose(pipe);
    voice += double(bytes - 44) / 2.0 / 22050.0;  // 16-bit mono at 22050 Hz after the header
  }
  state.counters["x_realtime_cpu"] = voice / (cpuSeconds(RUSAGE_CHILDREN) - cpu0);
}
BENCHMARK(BM_EspeakNg)->Unit(benchmark::kMillisecond);
}  // namespace
