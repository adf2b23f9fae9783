// Soundtrack measurements.
#include "tools/mix_analysis.h"

#include <algorithm>
#include <cmath>

namespace {
// 64 samples at 44100 Hz is 1.45 ms. findClicks needs at least 2 * 64 + 3 = 131 samples before it
// looks at any step.
constexpr std::size_t kSlopeWindow = 64;  // samples on each side of a step (1.45 ms)
// 0.010 s at 44100 Hz is 441 samples. A detection closer than that to the last kept click is
// dropped.
constexpr double kMergeSeconds = 0.010;

constexpr std::size_t kPeriodWindow = 1100;  // 25 ms: a period of 40 Hz

// Whether a step at least half as large comes within 25 ms of step n: then the jump belongs to a
// waveform's own edges (a sawtooth's reset, a square's flanks), which repeat every period,
// rather than to a click, which stands alone.
bool repeats(const std::vector<float>& x, std::size_t n, double jump) {
  // m starts no lower than 1 so that x[m - 1] always exists. The search covers at most 1100
  // samples on each side of n, clipped to the signal.
  const std::size_t from = n > kPeriodWindow ? n - kPeriodWindow : 1;
  const std::size_t to = std::min(x.size(), n + kPeriodWindow);
  for (std::size_t m = from; m < to; ++m) {
    // Steps n - 2 to n + 2 are skipped: the jump itself and its immediate neighbours cannot prove
    // a repetition.
    if (m + 2 >= n && m <= n + 2) continue;
    if (std::fabs(double(x[m]) - double(x[m - 1])) >= 0.5 * jump) return true;
  }
  return false;
}

// Zero power maps to -200 dB instead of the infinite result of log10(0). For example, a power of
// 0.01 gives -20 dB.
double dbOf(double power) { return power > 0 ? 10.0 * std::log10(power) : -200.0; }

// Prefix sums of the squared steps d[n] = x[n] - x[n-1] (d[0] = x[0]).
std::vector<double> stepEnergy(const std::vector<float>& x) {
  // The vector has one more entry than x, so sum[k] holds the energy of steps 0 to k - 1. The
  // energy of steps i to j is then sum[j + 1] - sum[i].
  std::vector<double> sum(x.size() + 1, 0.0);
  for (std::size_t n = 0; n < x.size(); ++n) {
    const double d = double(x[n]) - (n ? double(x[n - 1]) : 0.0);
    sum[n + 1] = sum[n] + d * d;
  }
  return sum;
}

// A second-order section (low-pass or high-pass, Butterworth Q), run in place.
void filter(std::vector<double>& x, double cutoff, bool highPass) {
  // These are biquad coefficients with Q = 1/sqrt(2), so alpha = sin(w) / (2Q). b0 = b2 = |b1| / 2
  // covers both kinds: (1 - c) / 2 for low-pass and (1 + c) / 2 for high-pass.
  const double w = 2.0 * M_PI * cutoff / kAnalysisRate, alpha = std::sin(w) / std::sqrt(2.0);
  const double c = std::cos(w), a0 = 1 + alpha;
  const double b1 = (highPass ? -(1 + c) : 1 - c) / a0, b0 = std::fabs(b1) / 2, b2 = b0;
  const double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  // The filter state starts at zero, so the first output samples carry the filter's start-up
  // transient.
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (double& v : x) {
    const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = v, y2 = y1, y1 = y, v = y;
  }
}

// The high-pass at 300 Hz followed by the low-pass at 3400 Hz keeps the 300 to 3400 Hz band.
std::vector<double> speechRange(const std::vector<float>& x) {
  std::vector<double> y(x.begin(), x.end());
  filter(y, 300.0, true);
  filter(y, 3400.0, false);
  return y;
}

template <typename T>
std::vector<double> windowPower(const std::vector<T>& x, std::size_t window) {
  std::vector<double> power;
  // Only whole windows are measured. A trailing partial window is dropped, and input shorter than
  // one window gives an empty result.
  for (std::size_t at = 0; at + window <= x.size(); at += window) {
    double sum = 0;
    for (std::size_t i = at; i < at + window; ++i) sum += double(x[i]) * double(x[i]);
    power.push_back(sum / double(window));
  }
  return power;
}
}  // namespace

std::vector<Click> findClicks(const std::vector<float>& x, double minJump, double ratio) {
  std::vector<Click> clicks;
  if (x.size() < 2 * kSlopeWindow + 3) return clicks;
  const std::vector<double> energy = stepEnergy(x);
  // n stops while n + 65 < size, so energy[n + 65] is never past the last entry (index size).
  for (std::size_t n = kSlopeWindow + 1; n + kSlopeWindow + 1 < x.size(); ++n) {
    const double jump = std::fabs(double(x[n]) - double(x[n - 1]));
    if (jump < minJump) continue;
    // Steps n - 64 .. n - 2 and n + 2 .. n + 64: the step itself and its neighbours left out.
    const double around = (energy[n - 1] - energy[n - kSlopeWindow]) +
                          (energy[n + kSlopeWindow + 1] - energy[n + 2]);
    const double slope = std::sqrt(around / double(2 * kSlopeWindow - 2));
    // Each side sums 63 steps, 126 in all. With slope 0.003 and ratio 8, the jump must exceed
    // 0.024 to count.
    if (jump <= ratio * slope || repeats(x, n, jump)) continue;
    // The distance is measured to the last kept click, not to the last detection, so a run of
    // detections every 5 ms keeps one click per 10 ms.
    if (!clicks.empty() && double(n - clicks.back().sample) < kMergeSeconds * kAnalysisRate) continue;
    clicks.push_back({n, jump, slope});
  }
  return clicks;
}

// A sample of -32768 reads as -1.0 and is counted as well, since fabs is used.
std::size_t countClipped(const std::vector<float>& x) {
  // 16-bit full scale is 32767 / 32768 as read here.
  return std::size_t(std::count_if(x.begin(), x.end(), [](float v) { return std::fabs(v) >= 32767.0f / 32768.0f; }));
}

QuietReport findQuiet(const std::vector<float>& x, double thresholdDb) {
  // Windows are 4410 samples, so window w starts at w / 10 seconds.
  const std::size_t window = std::size_t(kAnalysisRate / 10);
  const std::vector<double> power = windowPower(x, window);
  QuietReport r;
  const auto loud = [&](std::size_t w) { return dbOf(power[w]) >= thresholdDb; };
  // first staying at power.size() marks that no window reached the threshold.
  std::size_t first = power.size(), last = 0;
  for (std::size_t w = 0; w < power.size(); ++w)
    if (loud(w)) first = std::min(first, w), last = w;
  // The tail is at most 22050 samples; shorter input is measured whole.
  const std::size_t tail = std::min(x.size(), std::size_t(kAnalysisRate / 2));
  double tailPower = 0;
  for (std::size_t i = x.size() - tail; i < x.size(); ++i) tailPower += double(x[i]) * double(x[i]);
  r.endLevelDb = tail ? dbOf(tailPower / double(tail)) : -200.0;
  if (first == power.size()) return r;
  // lastSound is the end of the last loud window, hence last + 1.
  r.firstSound = double(first) / 10, r.lastSound = double(last + 1) / 10;
  std::size_t run = 0;
  // run counts consecutive quiet windows, and w + 1 - run is the first of them. If windows 3 to 5
  // are quiet, then at w = 5 run is 3 and the gap starts at 0.3 s.
  for (std::size_t w = first; w <= last; ++w) {
    run = loud(w) ? 0 : run + 1;
    if (double(run) / 10 > r.longestGap) r.longestGap = double(run) / 10, r.gapStart = double(w + 1 - run) / 10;
  }
  return r;
}

VoiceReport compareVoice(const std::vector<float>& voice, const std::vector<float>& band) {
  // Windows are 2205 samples (50 ms), so the window count divided by 20 gives seconds.
  const std::size_t window = std::size_t(kAnalysisRate / 20);
  const std::vector<double> loudness = windowPower(voice, window);
  const std::vector<double> v = windowPower(speechRange(voice), window);
  const std::vector<double> b = windowPower(speechRange(band), window);
  VoiceReport r;
  if (loudness.empty()) return r;
  // The floor comes from the voice's full-band power: 1e-3 of the loudest window is 30 dB below
  // it.
  const double floor = *std::max_element(loudness.begin(), loudness.end()) * 1e-3;  // -30 dB
  double sumVoice = 0, sumBand = 0;
  std::vector<double> ratios;
  // The window count is limited by the shorter stem.
  for (std::size_t w = 0; w < std::min(v.size(), b.size()); ++w) {
    // The zero test also drops silent windows when the whole voice is silent and the floor is 0.
    if (loudness[w] <= floor || loudness[w] == 0) continue;
    sumVoice += v[w], sumBand += b[w];
    ratios.push_back(dbOf(v[w]) - dbOf(b[w]));
  }
  if (ratios.empty()) return r;
  // With an even count, this picks the upper of the two middle ratios.
  std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(ratios.size() / 2), ratios.end());
  r.sungSeconds = double(ratios.size()) / 20;
  // Summing powers before converting to dB weighs loud windows more than the median does.
  r.voiceOverBandDb = dbOf(sumVoice) - dbOf(sumBand);
  r.medianDb = ratios[ratios.size() / 2];
  return r;
}

double stemResidualDb(const std::vector<float>& mix, const std::vector<float>& a,
                      const std::vector<float>& b) {
  double rest = 0, whole = 0;
  for (std::size_t i = 0; i < mix.size(); ++i) {
    // Stem samples past their own length count as 0; stem samples past the mix's length are not
    // read.
    const double sum = (i < a.size() ? a[i] : 0.0) + (i < b.size() ? b[i] : 0.0);
    rest += (mix[i] - sum) * (mix[i] - sum);
    whole += double(mix[i]) * mix[i];
  }
  if (rest == 0) return -200;
  // A silent mix with non-silent stems reports 200.
  return whole == 0 ? 200 : dbOf(rest) - dbOf(whole);
}
