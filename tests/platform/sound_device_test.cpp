// The sound output as the game opens it, on SDL's disk audio driver: what the device plays is
// written to a file of 32-bit float samples, read back here.
#include "platform/sound_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "platform/sound_files.h"
#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;

fs::path CapturePath(const char* name) {
  return fs::temp_directory_path() /
         ("windlass-" + std::string(name) + "-" + std::to_string(::getpid()) + ".raw");
}

// Points SDL's audio output at `file`, written about ten times as fast as it would play.
void UseDiskAudio(const fs::path& file) {
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "1", 1);  // milliseconds between 512-sample writes
}

std::vector<float> ReadCapture(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> s(bytes.size() / sizeof(float));
  std::copy_n(bytes.data(), s.size() * sizeof(float), reinterpret_cast<char*>(s.data()));
  return s;
}

TEST(SoundDevice, PlaysTheAskedForSoundOnTheAudioOutput) {
  const fs::path file = CapturePath("sound-device");
  UseDiskAudio(file);
  const std::vector<float> win =
      platform::LoadSounds(engine::Platform::AssetsRoot() + "/Sound", 44100).at("win");
  const size_t enough = (win.size() + 44100 / 2) * sizeof(float);  // the sound and 0.5 s
  {
    engine::World world;
    engine::Audio::SetMasterVolume(0.5f);
    platform::SoundDevice device;
    engine::Audio::PlayOneShot("win");
    device.Service();
    ASSERT_TRUE(device.open());
    for (int i = 0; i < 500; ++i) {
      std::error_code ec;
      if (fs::file_size(file, ec) >= enough && !ec) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }  // closing the device closes the file
  const std::vector<float> got = ReadCapture(file);
  fs::remove(file);
  ASSERT_GE(got.size() * sizeof(float), enough);

  // The effect at half its level, sample for sample, and silence around it.
  auto loud = [](float v) { return std::abs(v) > 1e-3f; };
  std::vector<float> want(win.size());
  std::transform(win.begin(), win.end(), want.begin(), [](float v) { return v * 0.5f; });
  const auto first = std::find_if(got.begin(), got.end(), loud);
  ASSERT_NE(first, got.end());
  const long lead = std::find_if(want.begin(), want.end(), loud) - want.begin();
  const long start = (first - got.begin()) - lead;
  ASSERT_GE(start, 0);
  ASSERT_LE(static_cast<size_t>(start) + want.size(), got.size());
  EXPECT_TRUE(std::none_of(got.begin(), got.begin() + start, loud));
  size_t differ = 0;
  for (size_t i = 0; i < want.size(); ++i)
    differ += std::abs(got[static_cast<size_t>(start) + i] - want[i]) > 1e-6f ? 1 : 0;
  EXPECT_EQ(differ, 0u);
  EXPECT_TRUE(std::none_of(got.begin() + start + static_cast<long>(want.size()), got.end(), loud));
}

TEST(SoundDevice, WithSoundOffTheOutputIsNeverOpened) {
  const fs::path file = CapturePath("sound-off");
  UseDiskAudio(file);
  engine::World world;
  engine::Audio::SetMasterVolume(0);
  platform::SoundDevice device;
  engine::Audio::PlayOneShot("win");
  for (int i = 0; i < 3; ++i) device.Service();
  EXPECT_FALSE(device.open());
  EXPECT_FALSE(fs::exists(file));
}

// A machine with no sound card for ALSA (made so here by naming a card that is not there):
// ALSA's complaints go to the log at debug level, not to stderr, and the game says once, at
// info, that it plays silent. Where the machine's default output is a sound server instead,
// the device may open; ALSA still says nothing on stderr.
TEST(SoundDevice, AnOutputThatCannotOpenIsToldOnceAndAlsaStaysOffStderr) {
  ::setenv("SDL_AUDIODRIVER", "alsa", 1);
  ::setenv("ALSA_CARD", "WindlassNoSuchCard", 1);
  const fs::path errFile = CapturePath("stderr");
  testing_support::LogCapture log;
  bool open = false;
  {
    // stderr into a file while the device tries.
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int fd = ::open(errFile.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::dup2(fd, 2);
    ::close(fd);
    {
      engine::World world;
      engine::Audio::SetMasterVolume(1);
      platform::SoundDevice device;
      for (int i = 0; i < 3; ++i) {
        engine::Audio::PlayOneShot("tap");
        device.Service();
      }
      open = device.open();
    }
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
  }
  std::ifstream in(errFile);
  const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(errFile);
  EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
  if (open) return;
  int told = 0;
  for (const std::string& line : log.At(engine::LogLevel::Info))
    told += line.rfind("Sound: no audio output", 0) == 0 ? 1 : 0;
  EXPECT_EQ(told, 1);
  bool alsaLogged = false;
  for (const std::string& line : log.At(engine::LogLevel::Debug))
    alsaLogged = alsaLogged || line.rfind("ALSA: ", 0) == 0;
  EXPECT_TRUE(alsaLogged);  // what it said is kept for --verbose
}

}  // namespace
