// mixmeter: measures a rendered soundtrack (16-bit PCM WAV): clipped samples, clicks, quiet gaps
// between the first and the last sound, the level at the end, and, given the voice and the band
// as two stems of the same mix, how far the voice stands above the band in the speech range
// while it sings (and whether the stems add up to the mix). scripts/measure-mix.sh runs it with the loudness measurements of ffmpeg.
// Usage: mixmeter MIX.wav [--stems VOICE.wav BAND.wav]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/mix_analysis.h"

namespace {
constexpr const char* kUsage = "usage: mixmeter MIX.wav [--stems VOICE.wav BAND.wav]\n";

std::uint32_t le(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// The channels of a 16-bit PCM WAV file as floats; false with a reason when it is not one.
bool readWav(const std::string& path, std::vector<std::vector<float>>& channels, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return why = "cannot open", false;
  const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
    return why = "not a WAV file", false;
  int count = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::size_t size = le(&b[at + 4], 4), body = at + 8;
    if (size > b.size() - body) return why = "a chunk runs past the end", false;
    if (!std::memcmp(&b[at], "fmt ", 4) && size >= 16) {
      if (le(&b[body], 2) != 1 || le(&b[body + 14], 2) != 16 || le(&b[body + 4], 4) != 44100)
        return why = "not 16-bit PCM at 44100 Hz", false;
      count = int(le(&b[body + 2], 2));
    } else if (!std::memcmp(&b[at], "data", 4)) {
      if (count <= 0) return why = "no format before the data", false;
      channels.assign(std::size_t(count), {});
      for (std::size_t i = 0; i + 2 <= size; i += 2)
        channels[(i / 2) % std::size_t(count)].push_back(
            float(std::int16_t(le(&b[body + i], 2))) / 32768.0f);
      return true;
    }
    at = body + size + (size & 1);
  }
  return why = "no data", false;
}

std::vector<float> mid(const std::vector<std::vector<float>>& channels) {
  std::vector<float> m(channels[0].size(), 0.0f);
  for (const auto& c : channels)
    for (std::size_t i = 0; i < m.size() && i < c.size(); ++i) m[i] += c[i] / float(channels.size());
  return m;
}

void reportClicks(const std::vector<std::vector<float>>& channels) {
  std::vector<Click> all;
  for (const auto& c : channels) {
    const std::vector<Click> found = findClicks(c);
    all.insert(all.end(), found.begin(), found.end());
  }
  std::sort(all.begin(), all.end(), [](const Click& a, const Click& b) { return a.sample < b.sample; });
  std::vector<Click> merged;
  for (const Click& c : all)
    if (merged.empty() || double(c.sample - merged.back().sample) > 0.010 * kAnalysisRate) merged.push_back(c);
  std::printf("clicks: %zu\n", merged.size());
  for (std::size_t i = 0; i < merged.size() && i < 20; ++i)
    std::printf("  at %.3f s: jump %.3f, local slope %.4f\n", double(merged[i].sample) / kAnalysisRate,
                merged[i].jump, merged[i].localSlope);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") return std::fputs(kUsage, stdout), 0;
  if (argc != 2 && !(argc == 5 && std::string(argv[2]) == "--stems")) return std::fputs(kUsage, stderr), 2;
  std::vector<std::vector<float>> mix, voice, band;
  std::string why;
  for (auto [path, out] : {std::pair{argv[1], &mix}, std::pair{argc == 5 ? argv[3] : nullptr, &voice},
                           std::pair{argc == 5 ? argv[4] : nullptr, &band}}) {
    if (path && !readWav(path, *out, why)) return std::fprintf(stderr, "mixmeter: %s: %s\n", path, why.c_str()), 1;
  }
  std::size_t clipped = 0;
  for (const auto& c : mix) clipped += countClipped(c);
  std::printf("length: %.3f s\nclipped samples: %zu\n", double(mix[0].size()) / kAnalysisRate, clipped);
  reportClicks(mix);
  const QuietReport q = findQuiet(mid(mix));
  std::printf("first sound: %.1f s, last sound: %.1f s (above -50 dBFS)\n", q.firstSound, q.lastSound);
  std::printf("longest quiet stretch between them: %.1f s (from %.1f s)\n", q.longestGap, q.gapStart);
  std::printf("level of the last 0.5 s: %.1f dBFS RMS\n", q.endLevelDb);
  if (argc != 5) return 0;
  // The stems are rendered apart from the mix; if they are not its parts (a capture from another
  // build of the song), the voice figure below does not describe this mix.
  std::printf("stems against the mix: residual %.1f dB\n", stemResidualDb(mid(mix), mid(voice), mid(band)));
  const VoiceReport v = compareVoice(mid(voice), mid(band));
  std::printf("voice over band, 300 to 3400 Hz, while it sings: %+.1f dB (median of 50 ms windows "
              "%+.1f dB, %.1f s sung)\n", v.voiceOverBandDb, v.medianDb, v.sungSeconds);
  return 0;
}
