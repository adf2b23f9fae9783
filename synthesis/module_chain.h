// Module chains: the recipe of a synthesized instrument, a list of module records (oscillators,
// amplitude modules, filters, combiners) ended by the byte 255, run in order on a SignalPair.
// Buffer A holds the instrument's sound when the chain ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "synthesis/module_format.h"
#include "synthesis/signal_pair.h"

class ByteReader;

// Runs the modules from the reader's position on `pair`, up to and including the end byte.
// The first oscillator writing into a buffer decides that buffer's length. Module errors are
// fatal with their own messages; an unknown module code is fatal naming the reader's file.
void renderModuleChain(ByteReader& reader, SignalPair& pair);

// Runs a chain on a fresh SignalPair, fades out the end of buffer A and returns it
// (empty when the chain never wrote into A).
std::vector<float> renderInstrumentSound(ByteReader& reader);

// Steps over a chain without rendering, checking codes, record sizes and oscillator durations;
// returns the number of bytes it takes, end byte included, and the samples its oscillators
// will create (both buffers) in `renderedSamples`. Same fatal errors as rendering.
std::size_t moduleChainSize(ByteReader& reader, std::uint64_t* renderedSamples = nullptr);

// The last 50 samples fall linearly from 0.98 to 0 of their value. A buffer shorter than 50
// samples gets only the final steps of that ramp, so nothing before the buffer is touched.
void fadeOutTail(float* samples, std::size_t length);
