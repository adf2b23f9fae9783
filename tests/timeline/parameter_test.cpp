// Animated parameters and the argument array a call hands to its scene function.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/timeline/recording_scene.h"
#include "timeline/part.h"

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// Keys are parallel arrays: keyTimes[i] is the relative time of keyValues[i].
Parameter keyed(ParameterType type, std::vector<float> times, std::vector<float> values) {
  Parameter p;
  p.name = "p";
  p.type = type;
  p.keyTimes = std::move(times);
  p.keyValues = std::move(values);
  return p;
}

// evaluate returns an untyped pointer; for numeric types it points to a float.
float valueAt(Parameter& p, float r) { return *static_cast<const float*>(p.evaluate(r)); }

TEST(ParameterTest, LinearKeysInterpolateAndHoldTheirEnds) {
  Parameter p = keyed(ParameterType::Linear, {0, 1}, {0, 10});
  EXPECT_EQ(valueAt(p, 0), 0.0f);
  EXPECT_EQ(valueAt(p, 0.5f), 5.0f);
  EXPECT_EQ(valueAt(p, 1), 10.0f);

  Parameter q = keyed(ParameterType::Linear, {0.2f, 0.8f}, {1, 3});
  // Before the first key the first value is held, at and after the last key the last one.
  for (float r : {-1.0f, 0.0f, 0.1f, 0.2f}) EXPECT_EQ(valueAt(q, r), 1.0f) << r;
  EXPECT_FLOAT_EQ(valueAt(q, 0.5f), 2.0f);
  for (float r : {0.81f, 1.0f, 2.0f}) EXPECT_EQ(valueAt(q, r), 3.0f) << r;

  Parameter three = keyed(ParameterType::Linear, {0, 0.5f, 1}, {0, 10, 0});
  // Between the keys at 0.5 and 1, halfway from 10 to 0.
  EXPECT_FLOAT_EQ(valueAt(three, 0.75f), 5.0f);
}

TEST(ParameterTest, LinearWithoutKeysYieldsItsConstant) {
  Parameter p = keyed(ParameterType::Linear, {}, {});
  p.constant = 7;
  EXPECT_EQ(valueAt(p, 0.5f), 7.0f);
  p.constant = 5000;
  // A constant past the default range is limited to 1000 when evaluated.
  EXPECT_EQ(valueAt(p, 0.5f), 1000.0f);
}

TEST(ParameterTest, SineCountsCyclesPerPartAndPhaseInDegrees) {
  Parameter p;
  p.type = ParameterType::Sine;
  // Frequency counts cycles over relative time 0..1: at 0.5 a quarter cycle, sin 90° × 2 = 2; at 1
  // half a cycle, 0.
  p.frequency = 0.5f;
  p.amplitude = 2;
  EXPECT_EQ(valueAt(p, 0), 0.0f);
  EXPECT_FLOAT_EQ(valueAt(p, 0.5f), 2.0f);
  EXPECT_NEAR(valueAt(p, 1), 0.0f, 1e-6);
  p.phase = 90;
  p.offset = 3;
  EXPECT_FLOAT_EQ(valueAt(p, 0), 5.0f);
  // With phase 90 and offset 3: 2 + 3 = 5 at 0, and 270° gives −2 + 3 = 1 at 1.
  EXPECT_FLOAT_EQ(valueAt(p, 1), 1.0f);
}

TEST(ParameterTest, ValuesAreClampedToTheRange) {
  Parameter p;
  for (auto [constant, expected] :
       {std::pair{1500.0f, 1000.0f}, {-1000.0f, -1000.0f}, {-1500.0f, -1000.0f}, {3.5f, 3.5f}}) {
    p.constant = constant;
    // A default parameter clamps to −1000..1000 on both sides.
    EXPECT_EQ(valueAt(p, 0), expected) << constant;
  }
  Parameter zero = keyed(ParameterType::Linear, {0, 1}, {0, 3});
  zero.minimum = 0;
  zero.maximum = 3;
  EXPECT_EQ(valueAt(zero, 0), 0.0f);
  EXPECT_EQ(valueAt(zero, 1), 3.0f);
  Parameter spline = keyed(ParameterType::Spline, {0, 1, 2}, {0, 1, 0});
  spline.maximum = 0.5f;
  // The peak of 1 is cut to the maximum, and so is the value at 0.5.
  EXPECT_EQ(valueAt(spline, 1), 0.5f);
  EXPECT_EQ(valueAt(spline, 0.5f), 0.5f);
  spline.maximum = 1000;
  // With the limit raised, the unclamped spline value at 0.5 shows through.
  EXPECT_FLOAT_EQ(valueAt(spline, 0.5f), 0.6875f);
}

TEST(ParameterTest, TextsPassUnchangedWhateverTheirRange) {
  Parameter p;
  p.type = ParameterType::Text;
  p.text = "data\\grabbed 5000";
  p.minimum = 0;
  p.maximum = 1;
  // A text is handed over as a C string, ignoring minimum and maximum.
  EXPECT_STREQ(static_cast<const char*>(p.evaluate(0.5f)), "data\\grabbed 5000");
}

TEST(ParameterTest, UnknownTypesAreFatal) {
  Parameter p;
  p.name = "opacity";
  p.type = ParameterType(7);
  // The message names both the type number and the parameter.
  EXPECT_EXIT(p.evaluate(0), ExitedWithCode(255),
              HasSubstr("Error: Unknown parameter type 7 at opacity\n\n"));
}

TEST(FunctionCallTest, ArgumentsArriveInParameterOrderAndNineFillTheArray) {
  RecordingScene scene("SceneHelper");
  FunctionCall call;
  call.functionName = "floats";
  call.scene = &scene;
  call.function = scene.getFunction("floats");
  // kMaxCallParameters parameters with constants 1 to 9, one per slot of the argument array.
  for (int i = 0; i < kMaxCallParameters; ++i) {
    auto p = std::make_unique<Parameter>();
    p->constant = float(i + 1);
    call.parameters.push_back(std::move(p));
  }
  invocations().clear();
  // Only the first number appears as the recorded part time.
  call.invoke({}, 1.25f, 0.5f);
  ASSERT_EQ(invocations().size(), 1u);
  EXPECT_EQ(invocations()[0].partTime, 1.25f);
  EXPECT_EQ(invocations()[0].argCount, 9);
  EXPECT_THAT(invocations()[0].floats, ::testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));

  // The call passes only as many arguments as it has parameters.
  call.parameters.resize(2);  // unused entries stay null
  invocations().clear();
  call.invoke({}, 0, 0);
  EXPECT_EQ(invocations()[0].argCount, 2);

  call.function = nullptr;
  // A call without a function is fatal and names the function.
  EXPECT_EXIT(call.invoke({}, 0, 0), ExitedWithCode(255),
              HasSubstr("Error: No function call defined for floats!\n"));
}

}  // namespace
