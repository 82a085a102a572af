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

// A ramp 0, 1, 2, ... read at other speeds: every read lands on the straight line between
// the two samples around it, and the voice ends when it runs past the last one.
TEST(SoundMixer, PitchReadsBetweenSamplesAndShortensTheSound) {
  struct Case {
    float pitch;
    std::vector<float> want;
  } cases[] = {
      {1, {0, 1, 2, 3, 4, 5, 0, 0}},
      {2, {0, 2, 4, 0, 0, 0, 0, 0}},
      {0.5f, {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f}},
      {1.5f, {0, 1.5f, 3, 4.5f, 0, 0, 0, 0}},
      {0, {0, 1, 2, 3, 4, 5, 0, 0}},  // no speed at all plays as recorded
  };
  for (const Case& c : cases) {
    SoundMixer m({{"ramp", {0, 1, 2, 3, 4, 5}}});
    m.Play("ramp", 0.1f, c.pitch);
    float out[8];
    m.Mix(out, 8);
    for (size_t i = 0; i < c.want.size(); ++i)
      EXPECT_NEAR(out[i], c.want[i] * 0.1f, 1e-6f) << "pitch " << c.pitch << " at " << i;
    EXPECT_EQ(m.voiceCount(), c.pitch < 1 && c.pitch > 0 ? 1u : 0u) << c.pitch;
  }
}

}  // namespace
