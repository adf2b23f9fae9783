// Module chains: dispatches each module record to its group (combiner, amplitude, filter,
// oscillator) and runs it on the SignalPair. Without a pair the same walk only checks and
// steps over the records, so sizes and errors are the same for both.
#include "synthesis/module_chain.h"

#include <cmath>
#include <cstdint>

#include "core/byte_reader.h"
#include "synthesis/amplitude.h"
#include "synthesis/combiners.h"
#include "synthesis/envelope.h"
#include "synthesis/filters.h"
#include "synthesis/oscillators.h"
#include "synthesis/module_format.h"

namespace {
constexpr int kFadeLength = 50;
constexpr float kMaxOscillatorSamples = kMaxOscillatorSeconds * float(kSynthSampleRate);

struct Module {
  int code;
  std::size_t offset;
  int buffer;     // lowest bit of (code - group base)
  int operation;  // the higher bits
};

// The offset from the group base splits into buffer and operation: code 103 is 3 past
// kModuleAmplitude, so it is buffer 1 (B) with operation 1 (envelope).
Module decode(int code, std::size_t offset, int base) {
  return {code, offset, (code - base) & 1, (code - base) >> 1};
}

// Without a pair the duration is 1 s; the scaled times are then unused, and only the bytes read
// and the checks matter.
Envelope takeEnvelope(ByteReader& reader, const SignalPair* pair, int buffer) {
  return readEnvelope(reader, pair ? pair->duration(buffer) : 1.0f);
}

void runCombiner(const Module& m, SignalPair* pair) {
  if (!pair) return;
  combineSignals(Combiner(m.code - kModuleCombiners), pair->buffers[kBufferA],
                 pair->buffers[kBufferB]);
}

void runAmplitude(const Module& m, ByteReader& reader, SignalPair* pair) {
  if (m.operation == kAmplitudeNormalise) {
    if (pair) normalise(pair->buffers[m.buffer].data(), pair->length(m.buffer));
    return;
  }
  const Envelope first = takeEnvelope(reader, pair, m.buffer);
  if (m.operation == 2) {
    takeEnvelope(reader, pair, m.buffer);
    reportError("overdrive not supported");
  }
  if (pair) applyAmplitude(first, pair->buffers[m.buffer].data(), pair->length(m.buffer));
}

void runFilter(const Module& m, ByteReader& reader, SignalPair* pair) {
  // Operations 0 and 1 are low-pass and band-pass. Operations 2 and 3 are refused only after both
  // envelopes have been read.
  const Envelope first = takeEnvelope(reader, pair, m.buffer);
  const Envelope second = takeEnvelope(reader, pair, m.buffer);
  if (m.operation == 2) reportError("Bandstop seems to be Bandpass!\n");
  if (m.operation == 3) reportError("Highpass doesn't support resonance until now!\n");
  if (!pair) return;
  float* samples = pair->buffers[m.buffer].data();
  const int length = pair->length(m.buffer);
  if (m.operation == kFilterLowPass) return lowPass(first, second, samples, length);
  bandPass(first, second, samples, length);
}

// What a walk without a pair learns: which buffers the chain creates and how long they are.
struct ChainPlan {
  // Without a pair, this records which buffers an earlier oscillator created. A later oscillator
  // on the same buffer then neither checks its duration nor adds samples, just as in rendering.
  bool created[2] = {false, false};
  std::uint64_t samples = 0;
};

// The buffer's length is decided by the oscillator that creates it; the duration field is read
// after the frequency envelope, whose scaling needs that length, so the envelope is read last.
void runOscillator(const Module& m, ByteReader& reader, SignalPair* pair, ChainPlan& plan) {
  // This copy stays at the frequency envelope. The main reader skips the envelope to reach the
  // duration, and the copy is read once the buffer's length is known.
  ByteReader envelopeReader(reader.current(), reader.remaining(), reader.fileName());
  skipEnvelope(reader);
  const float duration = reader.f32();
  // The pair's flags decide with a pair and the plan's without one, so both walks create each
  // buffer only once.
  bool& created = pair ? pair->created[m.buffer] : plan.created[m.buffer];
  if (!created) {
    const float samples = duration * float(kSynthSampleRate);
    // The test rejects NaN and lets through durations that truncate to 0 samples; 0.5 s gives
    // 22050 samples.
    if (!(samples > -1.0f && samples <= kMaxOscillatorSamples))
      reportError("%s: oscillator duration %g s at offset %zu is not 0 to %g s",
                  reader.fileName().c_str(), double(duration), m.offset,
                  double(kMaxOscillatorSeconds));
    created = true;
    plan.samples += std::uint64_t(samples);
    if (pair) pair->buffers[m.buffer].assign(std::size_t(samples), 0.0f);
  }
  const Envelope frequency = takeEnvelope(envelopeReader, pair, m.buffer);
  if (!pair) return;
  renderOscillator(Waveform(m.operation), frequency, pair->buffers[m.buffer].data(),
                   pair->length(m.buffer));
}

void runModule(int code, ByteReader& reader, SignalPair* pair, ChainPlan& plan) {
  // The code byte has already been read, so the module starts one byte back.
  const std::size_t offset = reader.position() - 1;
  // Each group accepts only codes 150 to 152, 100 to 105, 50 to 57 or 0 to 7. Any other code,
  // including the gaps between groups, is fatal.
  if (code >= kModuleCombiners && code <= kModuleCombiners + 2)
    return runCombiner(decode(code, offset, kModuleCombiners), pair);
  if (code >= kModuleAmplitude && code <= kModuleAmplitude + 5)
    return runAmplitude(decode(code, offset, kModuleAmplitude), reader, pair);
  if (code >= kModuleFilters && code <= kModuleFilters + 7)
    return runFilter(decode(code, offset, kModuleFilters), reader, pair);
  if (code >= kModuleOscillators && code <= kModuleOscillators + 7)
    return runOscillator(decode(code, offset, kModuleOscillators), reader, pair, plan);
  reportError("%s: unknown synthesis module %d at offset %zu", reader.fileName().c_str(), code,
              offset);
}

ChainPlan walkChain(ByteReader& reader, SignalPair* pair) {
  ChainPlan plan;
  // The end byte is consumed as well, so the reader stops just after the chain.
  for (int code = reader.u8(); code != kModuleChainEnd; code = reader.u8())
    runModule(code, reader, pair, plan);
  return plan;
}
}  // namespace

void renderModuleChain(ByteReader& reader, SignalPair& pair) { walkChain(reader, &pair); }

std::size_t moduleChainSize(ByteReader& reader, std::uint64_t* renderedSamples) {
  const std::size_t start = reader.position();
  const ChainPlan plan = walkChain(reader, nullptr);
  if (renderedSamples) *renderedSamples = plan.samples;
  // The count runs from the first module byte through the end byte.
  return reader.position() - start;
}

std::vector<float> renderInstrumentSound(ByteReader& reader) {
  SignalPair pair;
  renderModuleChain(reader, pair);
  std::vector<float>& a = pair.buffers[kBufferA];
  fadeOutTail(a.data(), a.size());
  // The result is empty when no oscillator wrote into A.
  return std::move(a);
}

void fadeOutTail(float* samples, std::size_t length) {
  const std::size_t steps = length < kFadeLength ? length : kFadeLength;
  // A buffer shorter than 50 samples starts partway down the ramp. With length 10, i runs from 40
  // to 49 and the factors fall from 0.18 to 0. With length 0 the loop does nothing.
  float* tail = samples + (length - steps);
  for (std::size_t i = kFadeLength - steps; i < std::size_t(kFadeLength); ++i, ++tail)
    *tail *= float(49 - int(i)) * 0.02f;
}
