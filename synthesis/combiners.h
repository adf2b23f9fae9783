// Combiners: merge buffer B into buffer A (A keeps its length; B past its end counts as silence).
#pragma once

#include <vector>

// In the order of the module codes 150, 151, 152.
enum class Combiner { kMix = 0, kRingModulation = 1, kDifference = 2 };

void combineSignals(Combiner combiner, std::vector<float>& a, const std::vector<float>& b);
