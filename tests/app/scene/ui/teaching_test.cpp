// What the first boards teach: the tutorial's finger shows the way round the pin along the
// board's solution, and a board's hint names its rule once.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/input/input.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "tests/app/scene/play_fixture.h"
#include "ui/board_hint.h"
#include "ui/level_one_guide.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/guide_screen.h"

namespace {

using engine::Vec2;
using testing_support::PlayFixture;

// One rope that must go round its pin's right side to reach its socket.
std::string Board(const std::string& hint) {
  return R"({ "format": "windlass-board/1", "name": "Teach",
    "ground": {"min": [-3, -5.3], "max": [3, 5.3]},)" +
         (hint.empty() ? std::string() : "\"hint\": " + hint + ",") +
         R"("holes": [ { "id": "red", "color": "#E84A5F",
                 "start": [0, -4.2], "knob": [1.2, -3.2], "socket": [-1.2, 3.2],
                 "pins": [ {"id": "r1", "at": [0, 0], "radius": 0.35} ] } ],
    "solution": [ {"hole": "red", "path": [[1.5, -1], [1.2, 1.2], [-1.2, 3.2]]} ] })";
}

struct Teach {
  PlayFixture f;
  explicit Teach(const std::string& board, int level = 1) : f({{"LevelNum", level}}) {
    f.boardJson = board;
    f.Frames(3);
  }
  BoardHint& hint() { return *f.ui().GameScreen->GetComponent<BoardHint>(); }
  bool HintShown() {
    engine::GameObject* card = hint().Card;
    return card && card->activeInHierarchy();
  }
  void PickUpTheRope() {
    const engine::Vec3 s = f.scene.camera->WorldToScreenPoint({1.2f, -3.2f, 0});
    f.world.Get<engine::InputState>().pointerPosition = {s.x, s.y};
    f.play().OnPointerDown(engine::PointerEventData{});
  }
};

TEST(TeachingTest, LevelOnesFingerGoesTheSolutionsWayRoundThePin) {
  Teach t(Board(""));
  GuideScreen* screen = GuideScreen::Instance;
  ASSERT_TRUE(screen);
  engine::GameObject* guide = screen->Guide;
  ASSERT_TRUE(guide);
  const GuideFingers* fingers = guide->GetComponent<GuideFingers>();
  ASSERT_TRUE(fingers);
  // The way: from the knob through each point of the solution's drag to the socket.
  const std::vector<Vec2> way = {{1.2f, -3.2f}, {1.5f, -1}, {1.2f, 1.2f}, {-1.2f, 3.2f}};
  ASSERT_EQ(fingers->route().size(), way.size());
  // Over one round the finger's tip starts on the knob, passes every point of the way in
  // order, never strays off it, and ends on the socket.
  EXPECT_LT((fingers->TipAt(0) - way[0]).Length(), 1e-4f);
  size_t next = 1;
  float farthest = 0;
  const float round =
      fingers->tapSeconds + fingers->RouteLength() / fingers->slideSpeed + fingers->holdSeconds;
  for (float s = 0; s < round; s += 1.0f / 240) {
    const Vec2 tip = fingers->TipAt(s);
    if (next < way.size() && (tip - way[next]).Length() < 0.02f) ++next;
    float off = 1e9f;  // distance to the way
    for (size_t i = 1; i < way.size(); ++i) {
      const Vec2 a = way[i - 1], ab = way[i] - a;
      const float u = std::clamp(Vec2::Dot(tip - a, ab) / ab.SqrLength(), 0.0f, 1.0f);
      off = std::min(off, (a + ab * u - tip).Length());
    }
    farthest = std::max(farthest, off);
  }
  EXPECT_EQ(next, way.size()) << "the tip missed point " << next;
  EXPECT_LT(farthest, 1e-3f);
  EXPECT_LT((fingers->TipAt(round - 0.01f) - way.back()).Length(), 1e-3f);

  // The trail lights up behind the finger: dim ahead, bright where it has been.
  engine::Transform* trail = guide->transform()->Find("Trail");
  ASSERT_TRUE(trail);
  ASSERT_GT(trail->childCount(), 20);
  auto lit = [&] {
    int n = 0;
    for (engine::Transform* d : trail->children())
      n += d->GetComponent<engine::SpriteRenderer>()->color.a > 0.5f;
    return n;
  };
  const int before = lit();
  t.f.Seconds(fingers->tapSeconds + 1);
  const int during = lit();
  EXPECT_GT(during, before);
  EXPECT_LT(during, trail->childCount());
}

TEST(TeachingTest, AHintShowsOnceAndFadesAfterTheFirstGrab) {
  const std::string board = Board(R"(["Wind every pin of its colour.", "Then drop it home."])");
  Teach t(board, 4);
  ASSERT_TRUE(t.HintShown());
  EXPECT_EQ(t.hint().Lines->text, "Wind every pin of its colour.\nThen drop it home.");
  // It stays while the player reads, and goes a little while after the rope is picked up.
  t.f.Seconds(10);
  EXPECT_TRUE(t.HintShown());
  t.PickUpTheRope();
  t.f.Seconds(2.5f);
  EXPECT_TRUE(t.HintShown());
  t.f.Seconds(1.1f);
  EXPECT_FALSE(t.HintShown());

  // Once: a restart of the board, a later visit, do not bring it back.
  t.f.play().Restart();
  t.f.Frames(3);
  EXPECT_FALSE(t.HintShown());
  // Another board's rule is news.
  t.f.boardJson = Board(R"("Never wind a grey bolt.")");
  t.f.play().Restart();
  t.f.Frames(3);
  EXPECT_TRUE(t.HintShown());
  // Leaving the board takes it away at once.
  t.f.ui().ShowHallUI();
  t.f.Frames(2);
  EXPECT_FALSE(t.HintShown());
}

TEST(TeachingTest, ABoardWithoutAHintShowsNone) {
  Teach t(Board(""), 4);
  t.f.Seconds(1);
  EXPECT_FALSE(t.HintShown());
}

}  // namespace
