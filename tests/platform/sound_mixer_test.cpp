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

// Voices of different sounds started together, each `level` for 100 samples.
TEST(SoundMixer, ScalesAndSumsVoicesUnderTheCeiling) {
  struct Case {
    float level;
    std::vector<float> volumes;
    float want;
  } cases[] = {
      {0.5f, {1}, 0.5f},
      {0.5f, {0.5f}, 0.25f},
      {0.4f, {1, 0.5f}, 0.6f},
      {0.5f, {2}, 0.5f},  // volume above 1 counts as 1
      {0.5f, {0}, 0.0f},
      // Past the ceiling the limiter scales the whole sum down to it, either sign.
      {0.8f, {1, 1}, SoundMixer::kCeiling},
      {-0.8f, {1, 1}, -SoundMixer::kCeiling},
      {0.6f, {1, 1, 1, 1}, SoundMixer::kCeiling},
  };
  for (const Case& c : cases) {
    SoundMixer::Sounds sounds;
    for (size_t i = 0; i < c.volumes.size(); ++i)
      sounds["s" + std::to_string(i)] = std::vector<float>(100, c.level);
    SoundMixer m(sounds);
    for (size_t i = 0; i < c.volumes.size(); ++i) m.Play("s" + std::to_string(i), c.volumes[i]);
    float out[10];
    m.Mix(out, 10);
    EXPECT_FLOAT_EQ(out[0], c.want) << c.level << " x" << c.volumes.size();
  }
}

// Many loud sounds with different shapes at once: nothing past the ceiling anywhere, and
// once the burst is over a quiet sound comes through at its own level again.
TEST(SoundMixer, LimiterHoldsABurstUnderTheCeilingAndLetsGoAfter) {
  SoundMixer::Sounds sounds;
  for (int k = 0; k < 8; ++k) {
    std::vector<float> s(4410);
    for (size_t i = 0; i < s.size(); ++i)
      s[i] = 0.45f * std::sin(static_cast<float>(i) * 0.01f * static_cast<float>(k + 1));
    sounds["s" + std::to_string(k)] = s;
  }
  sounds["quiet"] = std::vector<float>(100, 0.2f);
  SoundMixer m(sounds, 44100);
  for (int k = 0; k < 8; ++k) m.Play("s" + std::to_string(k), 1);
  std::vector<float> out(4410);
  m.Mix(out.data(), static_cast<int>(out.size()));
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::abs(v));
  EXPECT_LE(peak, SoundMixer::kCeiling);
  EXPECT_GT(peak, 0.8f);  // held at the ceiling, not squashed far below it
  std::vector<float> rest(44100);
  m.Mix(rest.data(), static_cast<int>(rest.size()));  // a second of silence
  m.Play("quiet", 1);
  float q[10];
  m.Mix(q, 10);
  EXPECT_FLOAT_EQ(q[0], 0.2f);
}

// The same sound asked for again within the gap is not started again; after it, it is.
TEST(SoundMixer, ASoundRepeatedWithinTheGapStartsOnce) {
  const int rate = 1000;  // a sample a millisecond
  const int gap = static_cast<int>(SoundMixer::kRepeatGapSeconds * rate);
  SoundMixer m({{"beep", std::vector<float>(500, 0.1f)}, {"boop", std::vector<float>(500, 0.1f)}},
               rate);
  m.Play("beep", 1);
  m.Play("beep", 1);  // the same frame
  m.Play("boop", 1);  // another sound is not held back
  EXPECT_EQ(m.voiceCount(), 2u);
  std::vector<float> out(static_cast<size_t>(gap - 1));
  m.Mix(out.data(), gap - 1);
  m.Play("beep", 1);
  EXPECT_EQ(m.voiceCount(), 2u);
  m.Mix(out.data(), 1);
  m.Play("beep", 1);
  EXPECT_EQ(m.voiceCount(), 3u);
}

// Under a lead sound the others sink to the duck level and come back up once it is over;
// the lead itself stays at its level.
TEST(SoundMixer, OtherSoundsDuckUnderALeadSound) {
  const int rate = 1000;
  SoundMixer m({{"win", std::vector<float>(400, 0.2f)}, {"hum", std::vector<float>(2000, 0.2f)}},
               rate);
  m.SetLeads({"win"});
  m.Play("hum", 1);
  std::vector<float> out(200);
  m.Mix(out.data(), 200);
  EXPECT_FLOAT_EQ(out.back(), 0.2f);
  m.Play("win", 1);
  m.Mix(out.data(), 200);
  EXPECT_NEAR(out.back(), 0.2f + 0.2f * SoundMixer::kDuckLevel, 1e-5f);
  std::vector<float> after(1000);
  m.Mix(after.data(), 1000);  // the lead ends at 400, then the hum rises again
  EXPECT_LT(after[250], 0.2f);
  EXPECT_FLOAT_EQ(after[900], 0.2f);
}

// Music loops round its samples, fades in from silence, and on a change fades the old
// loop out while the new one fades in; "" fades everything out.
TEST(SoundMixer, MusicLoopsAndCrossfadesOnAChange) {
  const int rate = 1000;
  const int fade = static_cast<int>(SoundMixer::kMusicFadeSeconds * rate);
  SoundMixer m({}, rate, {{"a", {0.1f, 0.2f, 0.3f}}, {"b", std::vector<float>(7, -0.1f)}});
  m.SetMusic("a", 1);
  std::vector<float> out(static_cast<size_t>(fade + 9));
  m.Mix(out.data(), static_cast<int>(out.size()));
  EXPECT_LT(std::abs(out[0]), 0.001f);                        // from silence
  EXPECT_FLOAT_EQ(out[static_cast<size_t>(fade) + 1], 0.1f);  // round the loop at full level
  EXPECT_FLOAT_EQ(out[static_cast<size_t>(fade) + 2], 0.2f);
  m.SetMusic("a", 1);  // asked for again every frame: no restart
  m.Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.3f);
  m.SetMusic("b", 1);
  std::vector<float> cross(static_cast<size_t>(fade + 1));
  m.Mix(cross.data(), static_cast<int>(cross.size()));
  const size_t half = static_cast<size_t>(fade / 2);
  EXPECT_GT(std::abs(cross[half + 1] - (-0.05f)), 0.01f);  // both are heard halfway
  EXPECT_FLOAT_EQ(cross.back(), -0.1f);                    // then only the new one
  m.SetMusic("", 1);
  m.Mix(cross.data(), static_cast<int>(cross.size()));
  EXPECT_FLOAT_EQ(cross.back(), 0.0f);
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
