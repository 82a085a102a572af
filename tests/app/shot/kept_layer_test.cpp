// The window draws most frames as the changed parts over a kept picture of the rest. That
// is only allowed because it gives the very picture a whole frame gives: here the real game
// is played through the changes that matter (a popup over the board, ropes dragged and
// wound, pins lighting up, a socket closing, the success screen with its confetti, the
// next board and a test ad over it) and every frame is drawn both ways and compared.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/shot/scene_look.h"
#include "app/sim/sim_runner.h"
#include "app/sim/sim_script.h"
#include "engine/core/world.h"
#include "platform/frame_target.h"
#include "platform/front_end.h"
#include "platform/renderer.h"

#if defined(__SANITIZE_ADDRESS__)
// Mesa keeps allocations to the end of the process in driver libraries it has unloaded by
// then, so the leak checker cannot tell them from ours: it stays off in this program (the
// other address checks stay on; our own code is leak-checked by every other test).
extern "C" int __lsan_is_turned_off() {
  return 1;
}
#endif

namespace {

constexpr int kW = 360, kH = 640;

// Board 03 from the main screen: the pause popup opened and closed, the board solved (its
// ropes dragged around their pins into their sockets), the success screen, and the next
// board with an interstitial over it.
constexpr const char* kScript = R"({"prefs": {"LevelNum": 3},
  "remote": {"show_ad": "1"},
  "ads": {"viewer": "finish", "interstitial_seconds": 1,
          "admob": {"interstitial": {"fill": true, "load_seconds": 0}}},
  "steps": [{"frames": 20}, {"press": [0.2, -3.75]}, {"dragTo": [-0.6, -2.6], "frames": 12},
            {"release": true}, {"frames": 20}, {"key": "Escape"}, {"frames": 30},
            {"key": "Escape"}, {"frames": 20}, {"solve": true}, {"frames": 60},
            {"click": "NextButton"}, {"frames": 90}]})";

struct Side {
  platform::Renderer renderer;
  platform::FrameTarget target;
};

TEST(KeptLayer, EveryFrameOfAPlayedBoardMatchesTheWholeFrame) {
  platform::FrontEndOptions fo;
  fo.offscreen = true;
  fo.width = kW;
  fo.height = kH;
  fo.sound = false;
  std::string why;
  // Only for its context: both renderers below draw into targets of their own.
  std::unique_ptr<platform::FrontEnd> fe = platform::FrontEnd::Open(fo, &why);
  if (!fe) GTEST_SKIP() << "no OpenGL context could be created: " << why;
  Side kept, whole;
  whole.renderer.keepLayer = false;
  ASSERT_TRUE(kept.target.Resize(kW, kH, 0));
  ASSERT_TRUE(whole.target.Resize(kW, kH, 0));
  const platform::PixelRect view{0, 0, kW, kH};

  std::string error;
  auto script = sim::ParseScript(kScript, &error);
  ASSERT_TRUE(script) << error;
  int frame = 0, mismatches = 0, parts = 0, bakes = 0;
  int64_t drawnAnew = 0;
  sim::RunOptions options;
  options.onWorld = [&](engine::World& world) {
    world.device().SetScreen(kW, kH);
    world.SetRenderHook([&] {
      std::vector<uint8_t> pictures[2];
      int i = 0;
      for (Side* s : {&kept, &whole}) {
        app::ApplySceneLook(world, s->renderer);
        s->target.Bind();
        s->renderer.Draw(world, view, s->target, 1.0f / 60);
        pictures[i++] = s->target.ReadPixels(view);
      }
      const platform::DrawStats& st = kept.renderer.stats();
      parts += st.way == platform::DrawStats::Way::Parts;
      bakes += st.way == platform::DrawStats::Way::Bake;
      if (st.way == platform::DrawStats::Way::Parts) drawnAnew += st.pixelsDrawn;
      ASSERT_EQ(pictures[0].size(), pictures[1].size());
      size_t differ = 0, first = 0;
      for (size_t p = 0; p < pictures[0].size(); p += 4)
        if (std::memcmp(&pictures[0][p], &pictures[1][p], 4) != 0 && differ++ == 0) first = p / 4;
      if (differ > 0 && mismatches++ < 5)
        ADD_FAILURE() << "frame " << frame << " (drawn as " << static_cast<int>(st.way)
                      << "): " << differ << " pixels differ, the first at (" << first % kW << ", "
                      << first / kW << ")";
      ++frame;
    });
  };
  std::ostringstream out, err;
  ASSERT_EQ(sim::Run(*script, options, out, err), 0) << err.str();
  EXPECT_EQ(mismatches, 0);
  // The comparison means something only if most frames took the short way.
  EXPECT_GT(frame, 300);
  EXPECT_GT(parts, frame / 2) << bakes << " bakes";
  EXPECT_GT(bakes, 3);
  EXPECT_LT(drawnAnew / std::max(parts, 1), int64_t{kW} * kH / 3);
}

}  // namespace
