/*
 * Checks how vibration requests are filtered, spaced and passed on, with the native plug-in
 * replaced by fakes that write to one log. A static Vibrator call first asks the setting source
 * and then reaches the VibratorAndroid created last. That component passes a pulse to the bridge
 * on Android only, and refuses further requests until its delay of game time is over. The bridge
 * and the setting source are static, so SetUp installs them before the component exists and
 * TearDown takes them out again.
 */
#include "fx/vibrator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "fx/game_seam.h"

namespace {

// Records every plug-in call as one line, in order.
struct CallLog {
  std::vector<std::string> lines;
};

// The fakes follow the plug-in's call chain: the bridge opens a class, a static call on it yields
// an object, and the object takes the pulse. All three share one CallLog through shared_ptr, so
// the order holds across them and the lines outlive the short-lived class and object.
class FakeObject : public PluginObject {
 public:
  explicit FakeObject(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void Call(const std::string& method, const std::vector<int64_t>& longs, int32_t value) override {
    std::string line = "call " + method + " [";
    for (size_t i = 0; i < longs.size(); ++i) line += (i ? "," : "") + std::to_string(longs[i]);
    log_->lines.push_back(line + "] " + std::to_string(value));
  }

 private:
  std::shared_ptr<CallLog> log_;
};

class FakeClass : public PluginClass {
 public:
  explicit FakeClass(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  std::unique_ptr<PluginObject> CallStatic(const std::string& method,
                                           const std::string& arg) override {
    log_->lines.push_back("static " + method + " " + arg);
    return std::make_unique<FakeObject>(log_);
  }

 private:
  std::shared_ptr<CallLog> log_;
};

class FakeBridge : public PluginBridge {
 public:
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::unique_ptr<PluginClass> Open(const std::string& className) override {
    log->lines.push_back("open " + className);
    return std::make_unique<FakeClass>(log);
  }
};

class VibratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.device().os = engine::OperatingSystem::Android;
    VibratorAndroid::SetPluginBridge(bridge);
    // The lambda reads the member at each query, so a test can flip vibratorEnable midway. It
    // captures the fixture, so it must be removed before the fixture is destroyed.
    fx_seam::SetVibratorEnableSource([this] { return vibratorEnable; });
    vib = engine::GameObject::Create("VibratorAndroid")->AddComponent<VibratorAndroid>();
  }
  void TearDown() override {
    VibratorAndroid::SetPluginBridge(nullptr);
    fx_seam::SetVibratorEnableSource(nullptr);
  }

  // Advances game time in frames of at most 1/60 s.
  void Run(float seconds) {
    const float frame = 1.0f / 60;
    for (; seconds > 1e-6f; seconds -= frame) world.Step(std::min(frame, seconds));
  }
  // One pulse leaves three lines ("open", "static", "call"); counting only the last kind gives one
  // per pulse.
  size_t pluginPulses() const {
    size_t n = 0;
    for (const std::string& l : bridge->log->lines) n += l.starts_with("call ");
    return n;
  }

  engine::World world;
  bool vibratorEnable = true;  // the player's setting, as the game would report it
  std::shared_ptr<FakeBridge> bridge = std::make_shared<FakeBridge>();
  VibratorAndroid* vib = nullptr;
};

TEST_F(VibratorTest, CreationMakesTheComponentTheInstance) {
  EXPECT_EQ(VibratorAndroid::Instance.get(), vib);
  auto* later = engine::GameObject::Create("Other")->AddComponent<VibratorAndroid>();
  EXPECT_EQ(VibratorAndroid::Instance.get(), later);
}

TEST_F(VibratorTest, PulseCallsThePluginByNameWithThePattern) {
  Vibrator::VibratorMedium();
  const std::vector<std::string> expected{
      "open com.kp.game.mylibrary.Test2Unity",
      "static GetInstance VibratorAndroid",
      "call SetVibrator [15,30] -1",
  };
  EXPECT_EQ(bridge->log->lines, expected);
  // Looked up again on the next pulse: nothing is cached.
  Run(0.2f);
  // The 0.2 s before this call outlast the spacing, so the second pulse goes through and adds
  // three more lines, starting again with "open" at index 3.
  Vibrator::VibratorMedium();
  EXPECT_EQ(bridge->log->lines.size(), 6u);
  EXPECT_EQ(bridge->log->lines[3], expected[0]);
}

// Two requests `gap` seconds apart, on Android and on the desktop: the spacing is the same,
// only Android reaches the plug-in.
TEST_F(VibratorTest, PulsesAreSpacedByTheDelayOnEveryPlatform) {
  struct Case {
    engine::OperatingSystem os;
    float gap;
    int pulses;
    size_t pluginCalls;
  };
  const Case cases[] = {
      {engine::OperatingSystem::Android, 0.1f, 1, 1},
      {engine::OperatingSystem::Android, 0.2f, 2, 2},
      {engine::OperatingSystem::Desktop, 0.1f, 1, 0},
      {engine::OperatingSystem::Desktop, 0.2f, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "gap " << c.gap << " android " << (c.os == engine::OperatingSystem::Android));
    world.device().os = c.os;
    bridge->log->lines.clear();
    // A new component per case starts ready and with a pulse count of 0, and as the latest
    // Instance it is the one the static calls reach.
    auto* v = engine::GameObject::Create("VibratorAndroid")->AddComponent<VibratorAndroid>();
    Vibrator::VibratorMedium();
    // The flag is true while a pulse may be sent and false during the spacing.
    EXPECT_FALSE(v->m_isVibratoring);
    Run(c.gap);
    Vibrator::VibratorMedium();
    EXPECT_EQ(v->pulseCount(), c.pulses);
    EXPECT_EQ(pluginPulses(), c.pluginCalls);
    Run(0.3f);
  }
}

TEST_F(VibratorTest, ReadyAgainAfterTheDelayOfGameTimeOnly) {
  world.device().os = engine::OperatingSystem::Desktop;
  Vibrator::VibratorLight();
  Run(0.1f);
  EXPECT_FALSE(vib->m_isVibratoring);
  world.time().timeScale = 0;
  Run(1.0f);
  EXPECT_FALSE(vib->m_isVibratoring) << "the spacing stands still while paused";
  world.time().timeScale = 1;
  // Only 0.1 + 0.07 = 0.17 s of game time have passed since the pulse; the paused second adds
  // nothing. The delay therefore ends somewhere between 0.1 and 0.17 s.
  Run(0.07f);
  EXPECT_TRUE(vib->m_isVibratoring);
}

TEST_F(VibratorTest, SettingOffSilencesEveryFacadeCall) {
  vibratorEnable = false;
  const int before = engine::Platform::vibrateCount();
  for (auto call : {&Vibrator::VibratorLight, &Vibrator::VibratorMedium, &Vibrator::ImpactLight,
                    &Vibrator::VibratorHeavy, &Vibrator::VibrateDefault, &Vibrator::Vibrate})
    call();
  EXPECT_TRUE(bridge->log->lines.empty());
  // A refused request must not start the spacing, otherwise the direct ShowLightShake call below
  // would be dropped too.
  EXPECT_TRUE(vib->m_isVibratoring);
  EXPECT_EQ(vib->pulseCount(), 0);
  EXPECT_EQ(engine::Platform::vibrateCount(), before);
  // The component's own entry ignores the setting.
  vib->ShowLightShake();
  EXPECT_EQ(pluginPulses(), 1u);
}

TEST_F(VibratorTest, HeavyAndDefaultNeverVibrateWhileVibrateUsesThePlatform) {
  // The platform's counter is static and may already be above zero from other tests, so only the
  // difference counts.
  const int before = engine::Platform::vibrateCount();
  Vibrator::VibratorHeavy();
  Vibrator::VibrateDefault();
  EXPECT_TRUE(bridge->log->lines.empty());
  EXPECT_EQ(engine::Platform::vibrateCount(), before);
  Vibrator::Vibrate();
  EXPECT_EQ(engine::Platform::vibrateCount(), before + 1);
  EXPECT_TRUE(vib->m_isVibratoring) << "the default vibration is not spaced";
}

TEST_F(VibratorTest, RequestsDuringTheSpacingAreDroppedNotQueued) {
  Vibrator::ImpactLight();
  vib->ShowLightShake();
  Vibrator::VibratorLight();
  // Half a second is several times the spacing, so a queued request would have fired by now and
  // raised the count above 1.
  Run(0.5f);
  EXPECT_EQ(vib->pulseCount(), 1);
  EXPECT_EQ(pluginPulses(), 1u);
}

}  // namespace
