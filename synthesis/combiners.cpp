// Combiners. B is read as silence past its end, so a shorter B never reads outside its buffer.
#include "synthesis/combiners.h"

#include <cmath>
#include <cstddef>

namespace {
float combineOne(Combiner combiner, float a, float b) {
  switch (combiner) {
    case Combiner::kMix: return (a + b) * 0.5f;
    case Combiner::kRingModulation: return a * b;
    case Combiner::kDifference: return std::fabs(a - b) - 1.0f;
  }
  return a;
}

template <Combiner kCombiner>
void combineAll(std::vector<float>& a, const std::vector<float>& b) {
  // Only the overlap reads b. Past it, a is combined with 0, so mixing halves A's tail and ring
  // modulation silences it.
  const std::size_t shared = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < shared; ++i) a[i] = combineOne(kCombiner, a[i], b[i]);
  for (std::size_t i = shared; i < a.size(); ++i) a[i] = combineOne(kCombiner, a[i], 0.0f);
}
}  // namespace

void combineSignals(Combiner combiner, std::vector<float>& a, const std::vector<float>& b) {
  switch (combiner) {
    case Combiner::kMix: return combineAll<Combiner::kMix>(a, b);
    case Combiner::kRingModulation: return combineAll<Combiner::kRingModulation>(a, b);
    case Combiner::kDifference: return combineAll<Combiner::kDifference>(a, b);
  }
}
