/*
 * Checks LoadSounds on WAV files synthesised here, on a missing folder and on the game's own
 * effects. The synthetic files have known rates, channel counts and levels, so the length and peak
 * of each converted sound can be predicted. A log capture is set up before each load, because
 * unreadable input is reported through warnings as well as by its absence from the result.
 */
#include "platform/sound_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;

// Owns a fresh directory for one test and deletes it with everything inside on destruction.
// mkdtemp replaces the X's in tmpl's own buffer and returns a pointer into it, which path copies
// before tmpl goes away.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "windlass-sounds-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

// A 16-bit PCM WAV file of a sine, the same in every channel.
void WriteSine(const fs::path& path, int rate, int channels, double seconds, double level) {
  const auto frames = static_cast<uint32_t>(rate * seconds);
  std::vector<int16_t> samples;
  for (uint32_t i = 0; i < frames; ++i) {
    const double v = level * std::sin(2 * std::numbers::pi * 440.0 * i / rate);
    // With equal channels, averaging them down to mono keeps the peak at level, whereas adding
    // them would double it.
    for (int c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(v * 32767));
  }
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36. The 0.1 s mono file at 22050 Hz has 4410 sample bytes, so 4446 is
  // written.
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  f.write("data", 4);
  u32(bytes);
  f.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

TEST(LoadSounds, ConvertsEveryWavToMonoAtTheOutputRateAndLeavesOutWhatItCannotRead) {
  TempDir dir;
  WriteSine(dir.path / "low.wav", 22050, 1, 0.1, 0.5);
  WriteSine(dir.path / "wide.wav", 48000, 2, 0.1, 0.4);
  std::ofstream(dir.path / "broken.wav") << "not a sound at all";
  std::ofstream(dir.path / "notes.txt") << "ignored";

  testing_support::LogCapture log;
  auto sounds = platform::LoadSounds(dir.path.string(), 44100);

  struct Want {
    const char* name;
    float peak;
  } wants[] = {{"low", 0.5f}, {"wide", 0.4f}};
  for (const Want& w : wants) {
    SCOPED_TRACE(w.name);
    ASSERT_TRUE(sounds.count(w.name));
    // Indexing would insert an empty entry for a missing name and upset the size check below; the
    // assertion above prevents that.
    const std::vector<float>& s = sounds[w.name];
    // Both inputs should end near 4410 samples: 2205 frames doubled in rate, and 4800 frames
    // scaled by 44100/48000.
    EXPECT_NEAR(static_cast<double>(s.size()), 4410.0, 64.0);  // 0.1 s at 44100 Hz
    EXPECT_NEAR(Peak(s), w.peak, 0.02f);
  }
  EXPECT_EQ(sounds.size(), 2u);
  const auto warnings = log.At(engine::LogLevel::Warning);
  // Just the broken WAV may warn; the text file is passed over silently.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("broken.wav"), std::string::npos) << warnings[0];
}

TEST(LoadSounds, AMissingFolderIsOneWarningAndNoSounds) {
  testing_support::LogCapture log;
  EXPECT_TRUE(platform::LoadSounds("/nonexistent/Sound", 44100).empty());
  EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
}

// The shipped effects as the game plays them: short one-shots, audible, well below full
// scale (so that a few together do not clip), rising from silence over more than half a
// millisecond and ending in silence (no click at either end).
TEST(LoadSounds, TheShippedSoundsAreShortQuietAndSilentAtBothEnds) {
  testing_support::LogCapture log;
  auto sounds = platform::LoadSounds(engine::Platform::AssetsRoot() + "/Sound", 44100);
  EXPECT_TRUE(log.At(engine::LogLevel::Warning).empty());
  ASSERT_FALSE(sounds.empty());
  for (const auto& [name, s] : sounds) {
    SCOPED_TRACE(name);
    // More than 10 ms of samples also keeps the 22-sample head and 44-sample tail below within
    // bounds.
    ASSERT_GT(s.size(), 441u);
    EXPECT_LT(s.size(), 44100u * 2);
    EXPECT_GT(Peak(s), 0.1f);
    EXPECT_LT(Peak(s), 0.6f);
    const std::vector<float> head(s.begin(), s.begin() + 22);  // the first half ms
    const std::vector<float> tail(s.end() - 44, s.end());      // the last ms
    EXPECT_LT(std::abs(s.front()), 0.005f);
    // The limit follows each sound's own peak: one peaking at 0.4 must stay under 0.1 here.
    EXPECT_LT(Peak(head), Peak(s) / 4);
    EXPECT_LT(Peak(tail), 0.005f);
  }
}

}  // namespace
