// Measurements of a rendered soundtrack that a listener would notice: clicks (a jump from one
// sample to the next far above the signal's own slope around it), clipped samples, quiet gaps
// inside the music, how the song ends, and how loud the voice stands over the band in the
// speech range while it sings. Samples are floats of full scale 1.
#pragma once

#include <cstddef>
#include <vector>

constexpr double kAnalysisRate = 44100.0;

struct Click {
  std::size_t sample;
  double jump;        // |x[n] - x[n-1]|
  double localSlope;  // RMS of the sample-to-sample steps around it, the jump itself left out
};

// Jumps of at least `minJump` and more than `ratio` times the local slope that stand alone (no
// step half as large within 25 ms, as a waveform's periodic edges would have); detections
// closer than 10 ms to an earlier one count as the same click.
std::vector<Click> findClicks(const std::vector<float>& samples, double minJump = 0.02,
                              double ratio = 8.0);

std::size_t countClipped(const std::vector<float>& samples);

struct QuietReport {
  double firstSound = -1;  // seconds; -1 when there is no sound at all
  double lastSound = -1;
  double longestGap = 0;   // longest stretch between them quieter than the threshold
  double gapStart = 0;
  double endLevelDb = -200;  // RMS of the last half second, dBFS
};

// Windows of 0.1 s count as quiet below `thresholdDb` dBFS RMS.
QuietReport findQuiet(const std::vector<float>& samples, double thresholdDb = -50.0);

struct VoiceReport {
  double sungSeconds = 0;
  double voiceOverBandDb = 0;  // over all sung windows, by power
  double medianDb = 0;         // median of the windows' own ratios
};

// `voice` and `band` are the two stems of one mix. Windows of 50 ms in which the voice is no
// more than 30 dB below its loudest window count as sung; both stems are measured from 300 to
// 3400 Hz.
VoiceReport compareVoice(const std::vector<float>& voice, const std::vector<float>& band);

// How far apart a mix and the sum of its two stems are: the RMS of mix - (a + b) against the
// RMS of the mix, in dB (-200 when they are equal). Stems rendered from the same song as the
// mix differ from it only by rounding, far below -60 dB; a mix captured from another build of
// the song differs by far more.
double stemResidualDb(const std::vector<float>& mix, const std::vector<float>& a,
                      const std::vector<float>& b);
