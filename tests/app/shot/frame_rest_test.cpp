// The window stops drawing when the game is at rest. That only saves anything if the real
// scene does come to rest: the main screen and a board left alone must give the same frame
// fingerprint frame after frame, and a drag must change it every frame the knob moves.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/sim/sim_runner.h"
#include "app/sim/sim_script.h"
#include "engine/core/world.h"
#include "platform/frame_digest.h"
#include "platform/renderer.h"

namespace {

// Frames 0-149 on the main screen, a press on board 03's knob (150), a drag of 20 frames
// (151-170) and a hold, the release (231), then the board left alone.
constexpr const char* kScript = R"({"prefs": {"LevelNum": 3}, "steps": [
  {"frames": 150}, {"press": [0.2, -3.75]}, {"dragTo": [-0.6, -2.6], "frames": 20},
  {"frames": 60}, {"release": true}, {"frames": 240}]})";

bool Constant(const std::vector<uint64_t>& d, size_t from, size_t to) {
  for (size_t i = from + 1; i < to; ++i)
    if (d[i] != d[from]) return false;
  return true;
}

TEST(FrameRest, MainScreenAndBoardComeToRestAndADragIsSeen) {
  std::string error;
  auto script = sim::ParseScript(kScript, &error);
  ASSERT_TRUE(script) << error;
  platform::FrameDigest digest;
  const platform::Light light;
  std::vector<uint64_t> frames;
  sim::RunOptions options;
  options.onWorld = [&](engine::World& world) {
    world.SetRenderHook([&] {
      const platform::FrameDigest::Result r = digest.Of(world, light, engine::Color::Black());
      EXPECT_FALSE(r.moving) << "frame " << frames.size();
      frames.push_back(r.hash);
    });
  };
  std::ostringstream out, err;
  ASSERT_EQ(sim::Run(*script, options, out, err), 0) << err.str();
  ASSERT_EQ(frames.size(), 472u);

  EXPECT_TRUE(Constant(frames, 90, 150)) << "the main screen keeps changing";
  int moved = 0;
  for (size_t i = 152; i <= 170; ++i) moved += frames[i] != frames[i - 1];
  EXPECT_GE(moved, 15) << "the drag is not seen";
  EXPECT_TRUE(Constant(frames, 412, 472)) << "the board keeps changing after the release";
  EXPECT_NE(frames[471], frames[149]);
}

}  // namespace
