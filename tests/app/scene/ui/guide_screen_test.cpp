#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/scene/main_scene.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/game_play.h"
#include "rope/rope3d.h"
#include "rope/rope_socket.h"
#include "rope/stage.h"
#include "ui/level_one_guide.h"
#include "ui/screens/guide_screen.h"
#include "ui/screens/paused_screen.h"
#include "ui/ui_manager.h"

namespace {

// The main scene with the shipped boards, on a stored level.
struct GuideFixture {
  engine::World world;
  app::MainScene scene;
  explicit GuideFixture(int level) {
    engine::Prefs::Use(engine::PrefStore::Open(":memory:"));
    engine::Prefs::Store().SetInt("LevelNum", level);
    scene = app::BuildMainScene();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
  }
  Rope3D* rope() { return GamePlay::Instance->Stage->Holes.front()->Rope; }
  engine::Vec2 Screen(engine::Vec3 p) {
    const engine::Vec3 s = scene.camera->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  // A finger from the knob along `to` - knob in a few strides, not released.
  void Grab(engine::Vec3 to) {
    const engine::Vec3 from = rope()->transform()->position();
    engine::EventSystem::QueuePointerDown(Screen(from));
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
      engine::EventSystem::QueuePointerMove(Screen(from + (to - from) * (i / 10.0f)));
      Frames(1);
    }
  }
  void Release(engine::Vec3 at) {
    engine::EventSystem::QueuePointerUp(Screen(at));
    Frames(1);
  }
};

bool Shown(engine::GameObject* o) {
  return o && o->activeSelf();
}

TEST(GuideScreenTest, LevelOneOpensTheGuideOnTheFirstRopeAndDragsStillWork) {
  GuideFixture f(1);
  f.Frames(3);
  GuideScreen* g = GuideScreen::Instance;
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->Guide, nullptr);
  EXPECT_FALSE(g->GetComponent<engine::Image>()->enabled());  // the board keeps the touches
  EXPECT_TRUE(Shown(g->Step(0)));
  EXPECT_FALSE(Shown(g->Step(1)));
  EXPECT_TRUE(Shown(g->Finger(0)));
  // Step one sits on the knob, step two on the socket.
  const engine::Vec3 knob = f.rope()->transform()->position();
  const engine::Vec3 socket =
      GamePlay::Instance->Stage->Holes.front()->Socket->transform()->position();
  EXPECT_NEAR(g->Step(0)->transform()->position().x, knob.x, 1e-4);
  EXPECT_NEAR(g->Step(0)->transform()->position().y, knob.y, 1e-4);
  EXPECT_NEAR(g->Step(1)->transform()->position().y, socket.y, 1e-4);

  // A drag a little way up: the rope follows, the first finger goes.
  const engine::Vec3 aside = knob + engine::Vec3{0.8f, 1.2f, 0};
  f.Grab(aside);
  f.Frames(20);
  EXPECT_EQ(GamePlay::Instance->CurrentRope(), f.rope());
  EXPECT_GT(f.rope()->transform()->position().y, knob.y + 0.5f);
  EXPECT_FALSE(Shown(g->Finger(0)));
  EXPECT_EQ(g->m_step, 0);

  // Letting go ends step one; the second step replaces it 0.2 s later.
  f.Release(aside);
  f.Frames(1);
  EXPECT_EQ(g->m_step, 1);
  EXPECT_TRUE(Shown(g->Step(0)));
  f.Frames(13);
  EXPECT_FALSE(Shown(g->Step(0)));
  EXPECT_TRUE(Shown(g->Step(1)));
  EXPECT_TRUE(Shown(g->Finger(1)));

  // The second finger hides while a rope is held and comes back after a drop that misses.
  f.Grab(aside + engine::Vec3{0, 0.5f, 0});
  EXPECT_FALSE(Shown(g->Finger(1)));
  f.Release(aside);
  f.Frames(1);
  EXPECT_TRUE(Shown(g->Finger(1)));
}

TEST(GuideScreenTest, APauseUnderTheFingerIsNoRelease) {
  GuideFixture f(1);
  f.Frames(3);
  GuideScreen* g = GuideScreen::Instance;
  ASSERT_NE(g, nullptr);
  const engine::Vec3 aside = f.rope()->transform()->position() + engine::Vec3{0.8f, 1.2f, 0};
  f.Grab(aside);
  f.world.FindActive("PauseButton")->GetComponent<engine::Button>()->Press();
  f.Frames(2);
  ASSERT_TRUE(PausedScreen::Instance);
  ASSERT_EQ(GamePlay::Instance->CurrentRope(), nullptr);  // the pause let the knob go
  PausedScreen::Instance->OnPointerClick(engine::PointerEventData{});
  f.Release(aside);
  f.Frames(20);
  EXPECT_EQ(g->m_step, 0);
  EXPECT_TRUE(Shown(g->Step(0)));
  // The player's own release still ends the step.
  f.Grab(aside + engine::Vec3{0, 0.5f, 0});
  f.Release(aside);
  f.Frames(1);
  EXPECT_EQ(g->m_step, 1);
}

TEST(GuideScreenTest, InControlTheScreenPassesPressAndReleaseAndStepsOn) {
  GuideFixture f(1);
  f.Frames(3);
  GuideScreen* g = GuideScreen::Instance;
  ASSERT_NE(g, nullptr);
  g->SetInControl(true);
  const engine::Vec3 knob = f.rope()->transform()->position();
  engine::EventSystem::QueuePointerDown(f.Screen(knob));
  f.Frames(1);
  EXPECT_EQ(GamePlay::Instance->CurrentRope(), f.rope());  // passed on
  EXPECT_FALSE(Shown(g->Finger(0)));
  EXPECT_EQ(g->m_step, 0);
  engine::EventSystem::QueuePointerUp(f.Screen(knob));
  f.Frames(1);
  EXPECT_EQ(GamePlay::Instance->CurrentRope(), nullptr);  // the release reached the board
  EXPECT_EQ(g->m_step, 1);
  EXPECT_FALSE(g->GetComponent<engine::Image>()->enabled());
}

TEST(GuideScreenTest, EnterGameStartsWithoutTheFirstFinger) {
  GuideScreen::IsEnterGame = true;
  GuideFixture f(1);
  f.Frames(3);
  GuideScreen* g = GuideScreen::Instance;
  GuideScreen::IsEnterGame = false;
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(Shown(g->Step(0)));
  EXPECT_FALSE(Shown(g->Finger(0)));
}

TEST(GuideScreenTest, OnlyLevelOneAndEveryNewBoardOfIt) {
  {
    GuideFixture f(2);
    f.Frames(3);
    EXPECT_EQ(GuideScreen::Instance, nullptr);
  }
  GuideFixture f(1);
  f.Frames(3);
  GuideScreen* first = GuideScreen::Instance;
  engine::Ptr<engine::GameObject> firstGuide = first->Guide;
  ASSERT_NE(first, nullptr);
  GamePlay::Instance->Restart();
  f.Frames(3);
  EXPECT_EQ(firstGuide, nullptr);  // the cleared screen took its guide with it
  GuideScreen* second = GuideScreen::Instance;
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->Guide, nullptr);
  EXPECT_EQ(second->m_step, 0);
}

}  // namespace
