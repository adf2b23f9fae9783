// Evaluation of animated parameters.
#include "timeline/parameter.h"

#include <cmath>

#include "core/report.h"
#include "core/spline.h"

namespace {

// The linear keys' value at r; a parameter without keys keeps its constant.
double linearValue(const Parameter& p, double r) {
  const std::size_t k = p.keyTimes.size();
  if (k == 0) return p.constant;
  std::size_t i = 0;
  while (i < k && p.keyTimes[i] < r) ++i;
  if (i == 0) return p.keyValues[0];
  if (i == k) return p.keyValues[k - 1];
  // Here keyTimes[i - 1] < r <= keyTimes[i], so t1 - t0 is positive; keys (0, 0) and (2, 10) at r
  // = 1 give 10 / 2 * 1 + 0 = 5.
  const double t0 = p.keyTimes[i - 1], t1 = p.keyTimes[i];
  const double v0 = p.keyValues[i - 1], v1 = p.keyValues[i];
  return (v1 - v0) / (t1 - t0) * (r - t0) + v0;
}

double sineValue(const Parameter& p, double r) {
  // Single-precision pi/180 and -2pi, widened to double.
  const double x = p.phase * 0.017453293005625408 - p.frequency * r * (-6.2831854820251465);
  return std::sin(x) * p.amplitude + p.offset;
}

}  // namespace

const void* Parameter::evaluate(float relativeTime) {
  double value = 0;
  switch (type) {
    case ParameterType::Constant:
      value = constant;
      break;
    case ParameterType::Linear:
      value = linearValue(*this, relativeTime);
      break;
    case ParameterType::Spline:
      value = calcSpline(keyTimes.data(), keyValues.data(), std::uint32_t(keyTimes.size()), relativeTime);
      break;
    case ParameterType::Sine:
      value = sineValue(*this, relativeTime);
      break;
    case ParameterType::Text:
      return text.c_str();
    default:
      // An unknown type leaves value at 0, which still passes through the clamp below.
      reportError("Unknown parameter type %d at %s\n", int(type), name.c_str());
  }
  // A NaN fails both comparisons and is kept unclamped.
  if (value < minimum) value = minimum;
  else if (value > maximum) value = maximum;
  // The result lives in the member current, so the returned pointer points at it until the next
  // evaluate; Text instead returns its characters, unclamped.
  current = float(value);
  return &current;
}
