// The dispatcher: scene registry limits, which parts run in a frame and in what order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

#include "tests/timeline/recording_scene.h"

using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// Part names of the invocations recorded so far, read from each part's first argument.
std::vector<float> firstArgs() {
  std::vector<float> v;
  // Invocations without float arguments are recorded as −1.
  for (const auto& inv : invocations()) v.push_back(inv.floats.empty() ? -1 : inv.floats[0]);
  return v;
}

// A project whose parts each call floats(id, relative time): the id tells which part ran.
std::string part(const std::string& span, int id, const std::string& options = "") {
  // Every part gets a floats call with its id and a linear r running from 0 at the part's start to
  // 1 at its end.
  return "part at " + span + " " + options + "\n SceneHelper.floats\n  id " + std::to_string(id) +
         "\n  r linear 0->0 1->1\n";
}

TEST(PartDispatcherTest, PartRunsFromItsStartUpToButExcludingItsEnd) {
  auto d = loadProject(compileProject("end 10\n" + part("2 for 1", 1, "offset 10 speed 3")));
  // The part spans 2 to 3; 1.999 is before it and 3.0 is its excluded end, so only three frames
  // run it.
  for (float t : {1.999f, 2.0f, 2.5f, 2.999f, 3.0f}) d->run({t});
  ASSERT_EQ(invocations().size(), 3u);
  EXPECT_EQ(invocations()[0].partTime, 10.0f);
  EXPECT_EQ(invocations()[0].floats[1], 0.0f);
  // Part time is offset + elapsed × speed: 10 + 0.5 × 3 = 11.5.
  EXPECT_EQ(invocations()[1].partTime, 11.5f);
  EXPECT_EQ(invocations()[1].floats[1], 0.5f);
  EXPECT_NEAR(invocations()[2].floats[1], 0.999f, 1e-5);
}

TEST(PartDispatcherTest, LowerPrioritiesRunFirstAndEqualOnesKeepFileOrder) {
  auto d = loadProject(
      compileProject("end 10\n" + part("0 for 5", 1, "priority 4") +
                     part("0 for 5", 2, "priority 2") + part("0.5 for 5", 3, "priority 4") +
                     part("1 for 5", 4, "priority -1") + part("1 for 5", 5, "priority 2")));
  d->run({2});
  // Priority −1 first, then 2 and 5 (priority 2, in file order), then 1 and 3 (priority 4, in file
  // order).
  EXPECT_THAT(firstArgs(), ElementsAre(4, 2, 5, 1, 3));
}

TEST(PartDispatcherTest, EndTimeRequestsQuitAndTheFrameStillRuns) {
  // Static, so the captureless lambda below can reach it.
  static int quits;
  quits = 0;
  ProjectHooks hooks;
  hooks.requestQuit = [] { ++quits; };
  auto d = loadProject(compileProject("end 4\n" + part("3 for 5", 1)), hooks);
  d->run({3.99f});
  EXPECT_EQ(quits, 0);
  // At the end time a quit is requested once and the part is still invoked, giving two invocations
  // in total.
  d->run({4.0f});
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(invocations().size(), 2u);
}

TEST(PartDispatcherTest, NegativeTimeRunsNothingAndKeepsFirstLive) {
  auto d = loadProject(compileProject("end 4\n" + part("-5 for 1", 1) + part("-1 for 3", 2)));
  // Part 2 spans −1 to 2, yet a negative time invokes nothing.
  d->run({-0.5f});
  EXPECT_TRUE(invocations().empty());
  EXPECT_EQ(d->firstLive(), 0u);
  d->run({0.5f});
  // At 0.5 part 1, which ended at −4, is passed over and the first-live index moves to 1.
  EXPECT_EQ(d->firstLive(), 1u);
  EXPECT_THAT(firstArgs(), ElementsAre(2));
}

TEST(PartDispatcherTest, FinishedPartsAreSkippedForGood) {
  auto d = loadProject(compileProject("end 10\n" + part("0 for 2", 1) + part("0 for 8", 2)));
  d->run({5});
  d->run({1});  // the first-live index never moves back, so part 1 is not found again
  EXPECT_THAT(firstArgs(), ElementsAre(2, 2));
}

TEST(PartDispatcherTest, StartRunsPartsOverBeforeTheOffsetOnceAtTheirMiddle) {
  auto d =
      loadProject(compileProject("start 5\nend 10\n" + part("0 for 2", 1, "offset 7") +
                                 part("1 for 4", 2) + part("4 for 2", 3) + part("6 for 2", 4)));
  d->start({});
  ASSERT_EQ(invocations().size(), 2u);
  // Parts 1 (0 to 2) and 2 (1 to 5) end by the start time 5 and run once; part 3 spans 5 and part
  // 4 starts later.
  EXPECT_THAT(firstArgs(), ElementsAre(1, 2));
  // Part 1's middle is 1 s in, so its part time is offset 7 + 1 = 8, with r = 0.5.
  EXPECT_EQ(invocations()[0].partTime, 8.0f);
  EXPECT_EQ(invocations()[0].floats[1], 0.5f);
  // Part 2's middle is 2 s in, part time 2.
  EXPECT_EQ(invocations()[1].partTime, 2.0f);
  EXPECT_EQ(invocations()[1].floats[1], 0.5f);
}

TEST(PartDispatcherTest, StartingAtOrAfterTheEndIsFatal) {
  auto d = loadProject(compileProject("start 10\nend 10\n"));
  // A start equal to the end already counts as after it.
  EXPECT_EXIT(d->start({}), ExitedWithCode(255), HasSubstr("Error: Starting after end!\n"));
}

TEST(PartDispatcherTest, AtMostSixteenPartsRunInOneFrame) {
  // The compiler refuses a 17th part at once, so the last part is moved to 0 in the bytes.
  std::string source = "end 10\n";
  for (int i = 0; i < 16; ++i) source += part("0 for 5", i);
  source += part("5 for 5", 16, "name late");
  std::vector<unsigned char> bytes = compileProject(source);
  const std::string name = "late\r\n";
  // The start double lies 4 bytes past the name and its CR LF.
  const auto late = std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) + long(name.size()) + 4;
  std::fill(late, late + 8, 0);  // the part's start, a double
  auto d = loadProject(bytes);
  d->run({1});
  ASSERT_EQ(invocations().size(), 16u);
  // The 17th live part is not run; the last invocation comes from id 15.
  EXPECT_EQ(firstArgs().back(), 15.0f);
}

TEST(PartDispatcherTest, SceneNamesAreUniqueIgnoringCase) {
  PartDispatcher d;
  d.addScene(std::make_unique<RecordingScene>("SceneHelper"));
  // Duplicates are detected regardless of case, and the message quotes the rejected name.
  EXPECT_EXIT(d.addScene(std::make_unique<RecordingScene>("scenehelper")), ExitedWithCode(255),
              HasSubstr("Error: Duplicated scene name scenehelper\n"));
  // Lookup ignores case but returns the name as first registered.
  EXPECT_STREQ(d.getSceneByName("SCENEHELPER").name(), "SceneHelper");
  EXPECT_EXIT(d.getSceneByName("kuppel"), ExitedWithCode(255),
              HasSubstr("Error: Scene kuppel not found\n"));
}

TEST(PartDispatcherTest, FortyScenesFit) {
  PartDispatcher d;
  for (int i = 0; i < kMaxScenes; ++i)
    d.addScene(std::make_unique<RecordingScene>(("s" + std::to_string(i)).c_str()));
  // kMaxScenes is 40; a 41st scene is fatal.
  EXPECT_EQ(d.sceneCount(), 40);
  EXPECT_EXIT(d.addScene(std::make_unique<RecordingScene>("one more")), ExitedWithCode(255),
              HasSubstr("Error: sCount exceeds 40 in PartDispatcher!\n"));
}

TEST(SceneTest, FortyFunctionsFitAndNamesCompareExactly) {
  RecordingScene scene("Many");  // already exports two
  // Deques keep their elements in place as they grow, so the c_str pointers stored in rows stay
  // valid.
  std::deque<std::string> names;
  std::deque<ExportedFunction> rows;
  for (int i = 2; i <= kSceneMaxFunctions; ++i) {
    names.push_back("f" + std::to_string(i));
    rows.push_back({names.back().c_str(), nullptr, {}});
  }
  // 38 rows join the two exported functions, making 40; rows.back() stays unused and would be the
  // 41st.
  for (int i = 0; i + 2 < kSceneMaxFunctions; ++i) scene.addFunction(rows[std::size_t(i)]);
  EXPECT_EQ(scene.functionCount(), 40);
  EXPECT_NE(scene.getFunction("floats"), nullptr);
  // Function names must match exactly in case and length.
  EXPECT_EQ(scene.getFunction("Floats"), nullptr);
  EXPECT_EQ(scene.getFunction("float"), nullptr);
  EXPECT_EXIT(scene.addFunction(rows.back()), ExitedWithCode(255),
              HasSubstr("Error: fCount exceeds 40 in scene Many\n"));
  EXPECT_EXIT(getFunctionByName(&scene, "Floats"), ExitedWithCode(255),
              HasSubstr("Error: function Floats not found\n"));
  EXPECT_EXIT(getFunctionByName(nullptr, "floats"), ExitedWithCode(255),
              HasSubstr("Error: getFunctionByName scene==NULL\n"));
}

}  // namespace
