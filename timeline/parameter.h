// Animated parameters of a timeline function call: constants, linear keys, spline keys,
// sine waves and texts, evaluated at the part's relative time (0..1) and clamped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ParameterType : std::int8_t { Constant = 0, Linear = 1, Spline = 2, Sine = 3, Text = 4 };

struct Parameter {
  std::string name;
  ParameterType type = ParameterType::Constant;
  float minimum = -1000, maximum = 1000;
  float frequency = 0, amplitude = 0, offset = 0, phase = 0;
  std::string text;
  float constant = 0;
  std::vector<float> keyTimes, keyValues;
  float current = 0;

  // Pointer to the float (kinds 0 to 3) or to the text (kind 4); valid until the next call.
  const void* evaluate(float relativeTime);
};
