// The sounds asked for while small boards are played through the controller, as a finger
// would play them: each frame's requests are drained, so their order is the order of play.
#include "game/sound_cues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_events.h"
#include "game/user.h"
#include "rope/rope3d.h"
#include "tests/app/scene/play_fixture.h"
#include "ui/screens/main_screen.h"
#include "ui/screens/paused_screen.h"
#include "ui/skin_manager.h"
#include "ui/ui_manager.h"

namespace {

using engine::Vec2;
using testing_support::PlayFixture;

// Red winds r1 round its right side, then r2 round its left on the way up to its socket.
constexpr const char* kTwoPins = R"({ "format": "windlass-board/1", "name": "Two pins",
  "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
  "holes": [
    { "id": "red", "color": "#E84A5F", "start": [0, -4.2], "knob": [1.2, -3.2],
      "socket": [0.8, 4], "pins": [ {"id": "r1", "at": [0.6, -1.5], "radius": 0.35},
                                    {"id": "r2", "at": [-0.6, 1.5], "radius": 0.35} ] } ] })";
const std::vector<Vec2> kTwoPinsRoute = {
    {1.5f, -3}, {1.5f, -0.8f}, {-1.5f, 0.5f}, {-1.5f, 2.5f}, {0.8f, 4}};

// Blue's pin stands where red's rope sweeps when red is pulled up the left side.
constexpr const char* kForeign = R"({ "format": "windlass-board/1", "name": "Foreign",
  "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
  "holes": [
    { "id": "red", "color": "#E84A5F", "start": [0, -4.2], "knob": [1.2, -3.2],
      "socket": [0.8, 4] },
    { "id": "blue", "color": "#4682ED", "start": [2.5, -4.6], "knob": [2.5, -3.8],
      "socket": [2.5, 3], "pins": [ {"id": "b1", "at": [-2, -1.5], "radius": 0.35} ] } ] })";

// One rope, no pins, an obstacle across the straight way up.
constexpr const char* kObstacle = R"({ "format": "windlass-board/1", "name": "Obstacle",
  "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
  "holes": [
    { "id": "red", "color": "#E84A5F", "start": [0, -4.2], "knob": [1.2, -3.2],
      "socket": [0.8, 4] } ],
  "obstacles": [ {"id": "o1", "box": {"center": [1, 0], "size": [0.6, 0.6]}} ] })";

struct Heard {
  std::string name;
  float pitch;
};

// A finger on the board, through the controller's pointer handlers as the touch surface
// calls them; every frame's sound requests are kept.
struct Player {
  PlayFixture f;
  std::vector<Heard> heard;
  Vec2 finger;

  Player(const char* board, bool soundOn)
      : f(soundOn ? std::map<std::string, int>{{"SoundEnable", 1}} : std::map<std::string, int>{}) {
    f.boardJson = board;
    Frames(2);
    heard.clear();  // whatever the start asked for is not play
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      f.world.Step(1.0f / 60.0f);
      for (const engine::SoundRequest& r : engine::Audio::DrainRequests())
        heard.push_back({r.name, r.pitch});
    }
  }
  void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds * 60))); }
  void Put(Vec2 at) {
    finger = at;
    const engine::Vec3 s = f.scene.camera->WorldToScreenPoint({at.x, at.y, 0});
    f.world.Get<engine::InputState>().pointerPosition = {s.x, s.y};
  }
  Rope3D* Red() { return f.play().Stage->Holes.at(0)->Rope; }
  // Presses red's knob, then slides the finger through `route` a little each frame.
  void Drag(const std::vector<Vec2>& route) {
    Put(Red()->transform()->position().xy());
    f.play().OnPointerDown(engine::PointerEventData{});
    Frames(1);
    for (Vec2 to : route) {
      while ((to - finger).Length() > 1e-4f) {
        Vec2 d = to - finger;
        if (d.Length() > 0.08f) d = d.Normalized() * 0.08f;
        Put(finger + d);
        f.play().OnDrag(engine::PointerEventData{});
        Frames(1);
      }
      Frames(20);
    }
  }
  void Release() {
    f.play().OnPointerUp(engine::PointerEventData{});
    Frames(1);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Heard& h : heard) out.push_back(h.name);
    return out;
  }
};

struct Row {
  const char* name;
  const char* board;
  std::function<void(Player&)> play;
  std::vector<std::string> sounds;
};

TEST(SoundCues, PlayAsksForItsSoundsInOrder) {
  const Row rows[] = {
      {"own pins, home, won",
       kTwoPins,
       [](Player& p) {
         p.Drag(kTwoPinsRoute);
         ASSERT_EQ(p.Red()->PinRolls.size(), 2u);
         p.Release();
         p.Seconds(0.5f);  // the success popup comes 0.2 s after the win
       },
       {"pick", "wind", "wind", "near", "home", "win"}},
      {"a pin wound and swept back",
       kTwoPins,
       [](Player& p) {
         p.Drag({{1.5f, -3}, {1.5f, -0.8f}, {-1.5f, 0.5f}, {1.5f, -0.8f}});
         EXPECT_TRUE(p.Red()->PinRolls.empty());
       },
       {"pick", "wind", "unwind"}},
      {"dropped on the socket with a pin still to wind",
       kTwoPins,
       [](Player& p) {
         p.Drag({{1.5f, -3}, {1.5f, -0.8f}, {0.8f, 4}});
         ASSERT_EQ(p.Red()->PinRolls.size(), 1u);
         p.Release();
         EXPECT_FALSE(p.Red()->IsComplete());
       },
       {"pick", "wind", "wrong"}},
      // Play stopping under the finger lets the knob go where it is: no drop to judge.
      {"paused while the knob is held over its socket, a pin still to wind",
       kTwoPins,
       [](Player& p) {
         p.Drag({{1.5f, -3}, {1.5f, -0.8f}, {0.8f, 4}});
         p.f.world.FindActive("PauseButton")->GetComponent<engine::Button>()->Press();
         p.Frames(1);
         ASSERT_TRUE(PausedScreen::Instance);
         EXPECT_EQ(p.f.play().CurrentRope(), nullptr);
         PausedScreen::Instance->OnPointerClick(engine::PointerEventData{});
         p.Frames(5);
         p.Release();  // the finger lifts after the pause: it holds nothing
       },
       {"pick", "wind", "tap", "tap"}},
      {"lost while the knob is held over its socket",
       kTwoPins,
       [](Player& p) {
         p.Drag({{1.5f, -3}, {1.5f, -0.8f}, {0.8f, 4}});
         p.f.play().GameFail(false);
         p.Seconds(1);
       },
       {"pick", "wind", "lose"}},
      {"a foreign pin, heard once while the rope stays wrong",
       kForeign,
       [](Player& p) {
         p.Drag({{-2.8f, -3.2f}, {-2.8f, 0.5f}, {-2.8f, 1.5f}});
         ASSERT_FALSE(p.Red()->IsVaild());
       },
       {"pick", "wrong"}},
      {"an obstacle touched",
       kObstacle,
       [](Player& p) {
         p.Drag({{1.2f, 2}});
         ASSERT_TRUE(p.Red()->HasObstacle());
       },
       {"pick", "wrong"}},
      {"the board lost: with the fail popup",
       kTwoPins,
       [](Player& p) {
         p.f.play().GameFail(false);
         p.Frames(5);
         EXPECT_TRUE(p.heard.empty());  // the shake comes first
         p.Seconds(1);
       },
       {"lose"}},
      {"a button",
       kTwoPins,
       [](Player& p) {
         p.f.world.FindActive("PauseButton")->GetComponent<engine::Button>()->Press();
         p.Frames(1);
       },
       {"tap"}},
      {"the pause opened by its button and closed by a tap on it",
       kTwoPins,
       [](Player& p) {
         p.f.world.FindActive("PauseButton")->GetComponent<engine::Button>()->Press();
         p.Frames(1);
         ASSERT_TRUE(PausedScreen::Instance);
         PausedScreen::Instance->OnPointerClick(engine::PointerEventData{});
         p.Frames(1);
         EXPECT_FALSE(PausedScreen::Instance);
       },
       {"tap", "tap"}},
      {"the main screen left by a press on the board",
       kTwoPins,
       [](Player& p) {
         p.f.world.FindActive("HomeButton")->GetComponent<engine::Button>()->Press();
         p.Frames(1);
         MainScreen* hall = p.f.ui().MainScreen;
         ASSERT_TRUE(hall->gameObject()->activeInHierarchy());
         hall->OnPointerDown(engine::PointerEventData{});
         p.Frames(1);
         EXPECT_FALSE(hall->gameObject()->activeInHierarchy());
       },
       {"tap", "tap"}},
      // Once, though every earlier row's game listened for skins too; the same skin told
      // again is no new skin.
      {"a skin won",
       kTwoPins,
       [](Player& p) {
         GGame::Game::SkinManager().CurrentSkinId.SetValue(2);
         p.Frames(1);
         GGame::Game::SkinManager().CurrentSkinId.SetValue(2);
         p.Frames(1);
       },
       {"skin"}},
      {"coins in, coins out, a count told again",
       kTwoPins,
       [](Player& p) {
         GGame::IntAttrValue& coins = GGame::Game::User().Coins;
         coins.SetValue(coins.Value() + 25);
         p.Frames(10);
         coins.Refresh();  // the counter showing itself is no change
         p.Frames(10);
         coins.SetValue(coins.Value() - 25);
         p.Frames(1);
       },
       {"coin", "coin"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Player p(row.board, true);
    row.play(p);
    EXPECT_EQ(p.Names(), row.sounds);
  }
}

TEST(SoundCues, EachOwnPinWoundIsAStepHigherAndAnUnwindTakesTheStepBack) {
  Player p(kTwoPins, true);
  p.Drag(kTwoPinsRoute);
  p.Drag({{-1.5f, 2.5f}, {-1.5f, 0.5f}});  // back off r2
  ASSERT_EQ(p.Red()->PinRolls.size(), 1u);
  std::vector<float> winds;
  float unwind = 0;
  for (const Heard& h : p.heard) {
    if (h.name == sound::kWind) winds.push_back(h.pitch);
    if (h.name == sound::kUnwind) unwind = h.pitch;
  }
  ASSERT_EQ(winds.size(), 2u);
  EXPECT_FLOAT_EQ(winds[0], 1);
  EXPECT_FLOAT_EQ(winds[1], std::exp2(2.0f / 12));  // a whole tone up
  EXPECT_FLOAT_EQ(unwind, winds[1]);
}

TEST(SoundCues, WithSoundOffNothingIsAskedFor) {
  Player p(kTwoPins, false);
  p.f.world.FindActive("PauseButton")->GetComponent<engine::Button>()->Press();
  p.Frames(1);
  ASSERT_TRUE(PausedScreen::Instance);
  PausedScreen::Instance->OnPointerClick(engine::PointerEventData{});
  p.Drag(kTwoPinsRoute);
  p.Release();
  p.Seconds(0.5f);
  EXPECT_EQ(p.f.play().GameState, GameState::Result);  // it was played to the win
  EXPECT_TRUE(p.heard.empty());
}

}  // namespace
