/*
 * Checks how the analytics component brings up the Facebook SDK: nothing at creation, one init
 * call when the component starts, and an activation a frame later once the SDK has answered. World
 * steps drive both stages, so the tests count steps to tell them apart. SDK failures must end as
 * log lines and not reach the caller as exceptions.
 */
#include <gtest/gtest.h>

#include "analytics/analysis.h"
#include "analytics/build_settings.h"
#include "analytics/sdk/facebook_sdk.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/support/log_capture.h"

namespace {

class AnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The id given here is the one expected at the end of the logged analytics address.
    build_settings::Override({{"facebook", {{"app_id", "123456789012345"}}}});
  }
  // The override outlives the fixture object, so it is dropped here to keep it from later tests.
  void TearDown() override { build_settings::Override(nullptr); }
  Analysis* Create() { return engine::GameObject::Create("Analysis")->AddComponent<Analysis>(); }
  sdk::FacebookSdk& fb() { return sdk::FacebookSdk::Get(); }
  engine::World world;
};

TEST_F(AnalysisTest, StartInitialisesTheSdkThenActivatesOnCompletion) {
  testing_support::LogCapture log;
  Analysis* a = Create();
  EXPECT_EQ(Analysis::Instance.get(), a);
  EXPECT_EQ(fb().initCalls(), 0);  // Init runs at start, not at creation
  world.Step(0.016f);
  EXPECT_EQ(a->list.size(), 1u);
  EXPECT_EQ(fb().initCalls(), 1);
  EXPECT_EQ(fb().activations(), 0);
  world.Step(0.016f);
  EXPECT_EQ(fb().activations(), 1);
  EXPECT_TRUE(log.Contains(
      "You may see results showing up at https://www.facebook.com/analytics/123456789012345"));
  EXPECT_TRUE(log.Contains("FB.ActivateApp: app activation 1"));
}

TEST_F(AnalysisTest, SecondInitFindsTheSdkReadyAndOnlyActivates) {
  Analysis* a = Create();
  // Several frames, enough for both the start and the SDK's answer.
  world.Run(0.05f, 0.016f);
  ASSERT_TRUE(fb().IsInitialized());
  a->Init();
  EXPECT_EQ(a->list.size(), 2u);
  // Both modules ran: the first and the new one each activated once more, no new init.
  EXPECT_EQ(fb().initCalls(), 1);
  // One activation from the start and two from the second Init: 1 + 2 = 3.
  EXPECT_EQ(fb().activations(), 3);
}

TEST_F(AnalysisTest, FailuresAreOnlyLogged) {
  {
    testing_support::LogCapture log;
    fb().SetFailInit(true);
    // The temporary wrapper is gone when this statement ends, so whatever happens in the step
    // below cannot rely on it.
    FBWrapper().Init();
    world.Step(0.016f);
    EXPECT_TRUE(log.Contains("Failed to Initialize the Facebook SDK"));
    EXPECT_EQ(fb().activations(), 0);
  }
  struct Thrown {
    sdk::FacebookSdk::Throw what;
    const char* warning;
  };
  for (Thrown t : {Thrown{sdk::FacebookSdk::Throw::StdError, "FB.Init: SDK unavailable"},
                   Thrown{sdk::FacebookSdk::Throw::Other,
                          "FBWrapper.Init: the Facebook SDK failed with an unknown error"}}) {
    engine::World w;
    testing_support::LogCapture log;
    sdk::FacebookSdk::Get().SetThrowOnInit(t.what);
    FBWrapper().Init();
    // Checked without a step, so the exception has to be caught and logged inside Init itself.
    ASSERT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(log.At(engine::LogLevel::Warning)[0], t.warning);
  }
}

}  // namespace
