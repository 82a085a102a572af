// Board 01 played to a win with sound on, heard from the game's sound output itself: the
// scene runs as `windlass sim` runs it, and after every frame the front end's sound device
// takes that frame's sounds, as the window's frame loop does, onto SDL's disk audio driver.
// The samples it wrote are read back. The capture, each effect as the mixer plays it, and a
// list of when each sound began are kept in build/sound-capture/ for a person to hear.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/sim/sim_runner.h"
#include "app/sim/sim_script.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/game_play.h"
#include "platform/sound_device.h"
#include "platform/sound_files.h"
#include "platform/sound_mixer.h"
#include "rope/rope3d.h"
#include "rope/stage.h"
#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kPerFrame = kRate / 60;  // output samples in a frame at 60 a second

// What the device said it took in a frame: "Sound: frame N at output sample S: names".
struct Handed {
  int64_t frame = 0;
  int64_t sample = 0;
  std::string names;
};

struct Played {
  bool opened = false;
  int64_t windFrame = -1;  // the first frame a rope winds a pin
  int64_t wonFrame = -1;   // the first frame of the result
  std::vector<Handed> handed;
  std::vector<float> samples;
};

fs::path Dir() {
  fs::path d = CAPTURE_DIR;
  fs::create_directories(d);
  return d;
}

std::vector<float> ReadFloats(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> s(bytes.size() / sizeof(float));
  std::copy_n(bytes.data(), s.size() * sizeof(float), reinterpret_cast<char*>(s.data()));
  return s;
}

void WriteWav(const fs::path& file, const std::vector<float>& s) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
  out << "RIFF";
  u32(36 + bytes);
  out << "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
  out << "data";
  u32(bytes);
  for (float v : s) u16(static_cast<uint16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)));
}

// Plays board 01's solution and the popup after it, one frame per 1/60 s of output, on a
// disk audio driver writing about twice as fast as it would play (frames that fall behind
// it run at once, so a loaded machine bunches them a little but the capture is still read
// against where each frame's sounds entered the output).
Played PlayBoardOne(bool soundOn, const fs::path& file) {
  fs::remove(file);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "6", 1);  // milliseconds between 512-sample writes
  const std::string text = std::string(R"({"prefs": {"LevelNum": 1, "SoundEnable": )") +
                           (soundOn ? "1" : "0") +
                           R"(}, "steps": [{"frames": 30}, {"solve": true}, {"frames": 120}]})";
  std::string error;
  auto script = sim::ParseScript(text, &error);
  EXPECT_TRUE(script) << error;
  Played p;
  if (!script) return p;
  testing_support::LogCapture log;
  std::unique_ptr<platform::SoundDevice> device;
  int64_t openedAt = -1;
  sim::RunOptions options;
  options.onWorld = [&](engine::World& world) {
    device = std::make_unique<platform::SoundDevice>();
    world.SetRenderHook([&] {
      const int64_t frame = world.time().frameCount;
      device->Service();
      if (GamePlay* play = GamePlay::Instance; play && play->Stage) {
        for (const auto& h : play->Stage->Holes)
          if (p.windFrame < 0 && h && h->Rope && !h->Rope->PinRolls.empty()) p.windFrame = frame;
        if (p.wonFrame < 0 && play->GameState == GameState::Result) p.wonFrame = frame;
      }
      if (!device->open()) return;
      if (openedAt < 0) openedAt = frame;
      // The next frame starts once the output has played this one.
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (device->outputSamples() < (frame - openedAt + 1) * kPerFrame &&
             std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  };
  options.onEnd = [&](engine::World&, const app::MainScene&) {
    p.opened = device && device->open();
    device.reset();  // closing the output closes the file
  };
  std::ostringstream out, err;
  EXPECT_EQ(sim::Run(*script, options, out, err), 0) << err.str();
  for (const std::string& line : log.At(engine::LogLevel::Debug)) {
    Handed h;
    char names[256] = {};
    long long frame = 0, sample = 0;
    if (std::sscanf(line.c_str(), "Sound: frame %lld at output sample %lld:%255[^\n]", &frame,
                    &sample, names) == 3)
      p.handed.push_back({frame, sample, names});
  }
  if (fs::exists(file)) p.samples = ReadFloats(file);
  return p;
}

float PeakOf(const std::vector<float>& s, size_t from, size_t to) {
  float peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

const Handed* HandedWith(const std::vector<Handed>& all, const std::string& name, int64_t from) {
  for (const Handed& h : all)
    if (h.frame >= from && (" " + h.names + " ").find(" " + name + " ") != std::string::npos)
      return &h;
  return nullptr;
}

// Where `sound` starts in the capture, looked for from a frame before `from` to four frames
// after it: the offset at which the capture matches the sound's first 0.25 s best (other
// sounds and the music ringing at the same time hardly match it). `match` is how well, 1 for
// the sound alone; -1 when the capture ends too soon.
long Onset(const std::vector<float>& capture, const std::vector<float>& sound, long from,
           double* match) {
  const size_t n = std::min(sound.size(), static_cast<size_t>(kRate / 4));
  double energy = 0;
  for (size_t i = 0; i < n; ++i) energy += double(sound[i]) * sound[i];
  long best = -1;
  *match = 0;
  for (long d = std::max(0L, from - kPerFrame); d <= from + 4 * kPerFrame; ++d) {
    if (static_cast<size_t>(d) + n > capture.size()) break;
    double dot = 0, heard = 0;
    for (size_t i = 0; i < n; ++i) {
      const double x = capture[static_cast<size_t>(d) + i];
      dot += x * sound[i];
      heard += x * x;
    }
    const double m = heard > 0 ? dot / std::sqrt(heard * energy) : 0;
    if (m > *match) *match = m, best = d;
  }
  return best;
}

TEST(SoundCapture, BoardOnePlayedToAWinIsHeardAsItIsPlayed) {
  const fs::path dir = Dir();
  const Played p = PlayBoardOne(true, dir / "board01.raw");
  ASSERT_TRUE(p.opened) << "the disk audio output did not open";
  ASSERT_GE(p.windFrame, 0) << "the solution wound no pin";
  ASSERT_GE(p.wonFrame, 0) << "the solution did not win";
  ASSERT_FALSE(p.samples.empty());
  WriteWav(dir / "board01.wav", p.samples);

  const auto effects = platform::LoadSounds(engine::Platform::AssetsRoot() + "/Sound", kRate);
  // When each sound came out against the frame it was asked for in (board 01's sounds all
  // play at their recorded pitch: one pin).
  std::ofstream list(dir / "board01.txt");
  list << "frame  asked at s  heard at s  delay ms  match  sound   (wound at frame " << p.windFrame
       << ", won at frame " << p.wonFrame << ")\n";
  for (const Handed& h : p.handed) {
    std::istringstream names(h.names);
    for (std::string name; names >> name;) {
      if (!effects.count(name)) continue;
      double match = 0;
      const long at = Onset(p.samples, effects.at(name), static_cast<long>(h.sample), &match);
      char row[160];
      std::snprintf(row, sizeof row, "%5lld  %10.3f  %10.3f  %8.1f  %5.2f  %s\n",
                    static_cast<long long>(h.frame), static_cast<double>(h.sample) / kRate,
                    static_cast<double>(at) / kRate,
                    1000.0 * static_cast<double>(at - h.sample) / kRate, match, name.c_str());
      list << row;
      std::printf("%s", row);
    }
  }

  // The pluck comes out within 3 frames of the frame the pin is wound, the chime within 3
  // frames of the popup after the win; neither before it was asked for.
  struct Moment {
    const char* sound;
    int64_t frame;
    const char* what;
  } moments[] = {{"wind", p.windFrame, "the winding"}, {"win", p.wonFrame, "the win"}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.sound);
    const Handed* h = HandedWith(p.handed, m.sound, m.frame);
    ASSERT_NE(h, nullptr) << "not heard after " << m.what;
    if (std::string(m.sound) == "wind") {
      EXPECT_EQ(h->frame, m.frame) << "asked for frames after the winding";
    }
    double match = 0;
    const long at = Onset(p.samples, effects.at(m.sound), static_cast<long>(h->sample), &match);
    EXPECT_GT(match, 0.6) << "the capture does not hold it near output sample " << h->sample;
    // The best match can land a sample or two off where other sounds overlap it.
    EXPECT_GE(at, h->sample - kRate / 1000);
    EXPECT_LT(at, h->sample + 3 * kPerFrame);
  }

  const float peak = PeakOf(p.samples, 0, p.samples.size());
  std::printf("peak %.3f over %.2f s\n", static_cast<double>(peak),
              static_cast<double>(p.samples.size()) / kRate);
  list << "peak " << peak << "\n";
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(peak, 0.2f);
}

TEST(SoundCapture, WithSoundOffNoOutputIsOpened) {
  const fs::path file = Dir() / "board01-sound-off.raw";
  const Played p = PlayBoardOne(false, file);
  EXPECT_GE(p.wonFrame, 0);
  EXPECT_FALSE(p.opened);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(p.handed.empty());
}

// Each effect as the mixer plays it alone, for listening; each starts and ends in silence
// and stays under full scale.
TEST(SoundCapture, EachEffectIsRenderedToAFile) {
  const fs::path dir = Dir() / "effects";
  fs::create_directories(dir);
  const auto sounds = platform::LoadSounds(engine::Platform::AssetsRoot() + "/Sound", kRate);
  ASSERT_FALSE(sounds.empty());
  for (const auto& [name, samples] : sounds) {
    platform::SoundMixer mixer({{name, samples}}, kRate);
    mixer.Play(name, 1);
    std::vector<float> out(samples.size() + kRate / 10);
    mixer.Mix(out.data(), static_cast<int>(out.size()));
    WriteWav(dir / (name + ".wav"), out);
    EXPECT_LT(PeakOf(out, 0, out.size()), 1.0f) << name;
    EXPECT_LT(std::abs(out.front()), 1e-3f) << name;
    EXPECT_EQ(PeakOf(out, samples.size(), out.size()), 0.0f) << name;
  }
}

}  // namespace
