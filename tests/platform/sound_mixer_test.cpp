#include "platform/sound_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/log_capture.h"

namespace {

using platform::SoundMixer;

SoundMixer Constant(float level, size_t length) {
  return SoundMixer({{"beep", std::vector<float>(length, level)}});
}

TEST(SoundMixer, ScalesSumsAndClipsVoices) {
  struct Case {
    float level;
    std::vector<float> volumes;
    float want;
  } cases[] = {
      {0.5f, {1}, 0.5f},       {0.5f, {0.5f}, 0.25f},
      {0.4f, {1, 0.5f}, 0.6f}, {0.8f, {1, 1}, 1.0f},  // clipped
      {-0.8f, {1, 1}, -1.0f},  {0.5f, {2}, 0.5f},     // volume above 1 counts as 1
      {0.5f, {0}, 0.0f},
  };
  for (const Case& c : cases) {
    SoundMixer m = Constant(c.level, 100);
    for (float v : c.volumes) m.Play("beep", v);
    float out[10];
    m.Mix(out, 10);
    EXPECT_FLOAT_EQ(out[0], c.want) << c.level << " x" << c.volumes.size();
  }
}

TEST(SoundMixer, VoiceEndsWithItsSamplesAndLeavesSilence) {
  SoundMixer m = Constant(0.5f, 15);
  m.Play("beep", 1);
  float out[10];
  m.Mix(out, 10);
  EXPECT_EQ(m.voiceCount(), 1u);
  m.Mix(out, 10);
  EXPECT_FLOAT_EQ(out[4], 0.5f);
  EXPECT_FLOAT_EQ(out[5], 0.0f);
  EXPECT_EQ(m.voiceCount(), 0u);
  m.Mix(out, 10);
  EXPECT_TRUE(std::all_of(out, out + 10, [](float v) { return v == 0; }));
}

TEST(SoundMixer, UnknownNameIsReportedOnceAndPlaysNothing) {
  testing_support::LogCapture log;
  SoundMixer m = Constant(0.5f, 10);
  m.Play("boom", 1);
  m.Play("boom", 1);
  EXPECT_EQ(m.voiceCount(), 0u);
  EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
}

TEST(SynthesiseSounds, GivesTheThreeNamedEffectsShortAndWithinRange) {
  auto sounds = platform::SynthesiseSounds(44100);
  for (const char* name : {"click", "chime", "tap"}) {
    ASSERT_TRUE(sounds.count(name)) << name;
    const auto& s = sounds[name];
    ASSERT_FALSE(s.empty());
    EXPECT_LT(s.size(), 44100u * 2) << name;  // a one-shot, not a loop
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.05f) << name;  // audible
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_LT(std::abs(s.back()), 1e-3f) << name;  // ends without a step
  }
}

}  // namespace
