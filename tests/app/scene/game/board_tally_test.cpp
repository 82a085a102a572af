// The progress bar and the score follow what the board measures: the share of its ropes home,
// 100 points a rope, and a bonus for a quick win.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "rope/rope3d.h"
#include "tests/app/scene/play_fixture.h"
#include "ui/screens/fail_screen.h"
#include "ui/screens/game_screen.h"
#include "ui/widgets/progress_ui.h"

namespace {

using engine::Vec2;
using testing_support::PlayFixture;

// Two ropes without pins: each is home once its knob is dropped on its socket.
const char* kTwoRopes = R"({ "format": "windlass-board/1", "name": "Two",
  "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
  "holes": [ {"id": "red", "color": "#E84A5F", "start": [-1, -4.2], "knob": [-1, -3],
              "socket": [-1.5, 3]},
             {"id": "blue", "color": "#3366FF", "start": [1, -4.2], "knob": [1, -3],
              "socket": [1.5, 3]} ] })";

struct Board {
  PlayFixture f;
  Board() {
    f.boardJson = kTwoRopes;
    f.Frames(2);
  }
  void Put(Vec2 at) {
    const engine::Vec3 s = f.scene.camera->WorldToScreenPoint({at.x, at.y, 0});
    f.world.Get<engine::InputState>().pointerPosition = {s.x, s.y};
  }
  // The finger presses `from`, goes to `to` in small steps and lets go there.
  void Drag(Vec2 from, Vec2 to) {
    Put(from);
    f.play().OnPointerDown(engine::PointerEventData{});
    for (int i = 1; i <= 20; ++i) {
      Put(from + (to - from) * (static_cast<float>(i) / 20));
      f.play().OnDrag(engine::PointerEventData{});
      f.Frames(1);
    }
    f.Frames(20);
    f.play().OnPointerUp(engine::PointerEventData{});
    f.Frames(1);
  }
  void Home(int rope) {
    Drag(rope == 0 ? Vec2{-1, -3} : Vec2{1, -3}, rope == 0 ? Vec2{-1.5f, 3} : Vec2{1.5f, 3});
  }
  float HudFill() { return f.ui().GameScreen->Progress->ProgressBar->fillAmount(); }
};

TEST(BoardTallyTest, ProgressAndScoreFollowTheRopesHome) {
  struct Case {
    const char* name;
    void (*play)(Board&);
    float progress;
    int ropeScore;    // the score without the speed bonus
    bool won, bonus;  // a bonus above 0
  };
  const Case cases[] = {
      {"nothing home", [](Board&) {}, 0, 0, false, false},
      {"one rope home", [](Board& b) { b.Home(0); }, 0.5f, 100, false, false},
      // Dragged off its socket again: the rope is no longer home.
      {"home, then pulled out",
       [](Board& b) {
         b.Home(0);
         b.Drag({-1.5f, 3}, {-1, 0});
       },
       0, 0, false, false},
      {"both home quickly",
       [](Board& b) {
         b.Home(0);
         b.Home(1);
       },
       1, 200, true, true},
      // Par is 20 s a rope: 40 s for this board.
      {"both home after a long think",
       [](Board& b) {
         b.f.Seconds(45);
         b.Home(0);
         b.Home(1);
       },
       1, 200, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    c.play(b);
    const BoardTally& t = b.f.play().Tally();
    EXPECT_FLOAT_EQ(b.f.play().Progress(), c.progress);
    EXPECT_FLOAT_EQ(b.HudFill(), c.progress);
    EXPECT_EQ(b.f.play().GameState == GameState::Result, c.won);
    EXPECT_EQ(t.speedBonus > 0, c.bonus) << t.speedBonus;
    EXPECT_EQ(b.f.play().Score(), c.ropeScore + t.speedBonus);
    if (c.won) {
      // The last drop and the bonus count before the best score is compared.
      EXPECT_TRUE(b.f.play().IsNewRecord);
      EXPECT_EQ(GGame::Game::User().BestScore.Value(), b.f.play().Score());
    }
  }
}

// A quick win's bonus: 5 points for every whole second under the par of 20 s a rope. Two
// frames at the start, a drag of 41 and the winning one's 40 before its drop: 83 frames of
// play, 38 whole seconds under 40. The clock stops with the win.
TEST(BoardTallyTest, TheSpeedBonusCountsTheWholeSecondsUnderPar) {
  Board b;
  b.Home(0);
  b.Home(1);
  EXPECT_NEAR(b.f.play().PlaySeconds(), 83 / 60.0f, 1e-3f);
  EXPECT_EQ(b.f.play().Tally().speedBonus, 38 * 5);
  EXPECT_EQ(b.f.play().Score(), 2 * 100 + 38 * 5);
}

// The fail screen reads the same share: one rope of two home is "50% completed".
TEST(BoardTallyTest, TheFailScreenShowsTheShareOfRopesHome) {
  Board b;
  b.Home(0);
  b.f.play().GameFail(false);
  b.f.Seconds(2);
  FailScreen* fail = FailScreen::Instance;
  ASSERT_TRUE(fail);
  EXPECT_EQ(fail->Progress->CompletedText->text, "50% completed");
  EXPECT_FLOAT_EQ(fail->Progress->ProgressBar->fillAmount(), 0.5f);
}

}  // namespace
