// The player's sound output.
#include "music/sound_output.h"

#include <utility>
#include <vector>

#include "music/parallel_jobs.h"

// Members start in declaration order: the mixer takes the port's synth, and the device is given
// the finished mixer.
Synth::Synth(float tempo)
    : musicPort_(createGeneralMidiSynth()),
      mixer_(musicPort_.synth()),
      device_(openSoundDevice(mixer_)),
      tempo_(tempo) {}

Synth::~Synth() {
  // The audio thread must be gone before the instruments and the stream go away.
  if (device_) device_->stop();
  // Instruments are stopped and released while the port, mixer and queue they were handed still
  // exist.
  for (auto& instrument : instruments_) {
    if (!instrument) continue;
    instrument->stopAll();
    instrument.reset();
  }
}

std::size_t Synth::loadInstrument(ByteReader& reader, int slot) {
  std::unique_ptr<Instrument>& held = instruments_[std::size_t(slot)];
  held.reset();
  // The instrument keeps pointers to this Synth's port, mixer and queue, so it cannot outlive the
  // Synth.
  held = std::make_unique<Instrument>(tempo_, InstrumentOutput{&musicPort_, &mixer_, &queue_});
  held->setSlot(slot);
  return held->parse(reader);
}

std::uint64_t Synth::plannedSamples() const {
  std::uint64_t total = 0;
  for (const auto& instrument : instruments_)
    if (instrument) total += instrument->renderedSamples();
  return total;
}

void Synth::renderInstruments(unsigned threadCount) {
  struct Job {
    Instrument* instrument;
    int sample;
  };
  // Each job is one instrument sample, so several samples of one instrument can render on
  // different workers; `jobs` outlives runParallelJobs, which uses it by reference.
  std::vector<Job> jobs;
  for (auto& instrument : instruments_) {
    if (!instrument) continue;
    for (int i = 0; i < instrument->renderJobCount(); ++i) jobs.push_back({instrument.get(), i});
  }
  runParallelJobs(
      int(jobs.size()),
      [&jobs](int i) { jobs[std::size_t(i)].instrument->renderSample(jobs[std::size_t(i)].sample); },
      threadCount);
}

void Synth::downloadGmInstruments() {
  // Slots without a General MIDI instrument pass kNoProgram.
  std::vector<std::uint32_t> programs(kInstrumentSlots, kNoProgram);
  for (int slot = 0; slot < kInstrumentSlots; ++slot) {
    const Instrument* instrument = instruments_[std::size_t(slot)].get();
    if (instrument && instrument->isGeneralMidi()) programs[std::size_t(slot)] = instrument->program();
  }
  musicPort_.downloadInstruments(programs);
}

void Synth::noteEvent(int slot, int note, int velocity) {
  // Slots outside 0 to 15 are ignored.
  if (slot < 0 || slot >= kInstrumentSlots) return;
  if (Instrument* instrument = instruments_[std::size_t(slot)].get())
    instrument->noteEvent(note, velocity);
}
