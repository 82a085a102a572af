/*
 * Drives the UI manager inside a running play scene and checks which screens are visible and which
 * popups exist afterwards. A test builds its own fixture, calls the manager, and usually runs a
 * frame before checking, because destroyed objects go away only when a frame is run. Popups are
 * read as children of the manager's popup node, while the HUD, main screen and touch pad are read
 * by their active flag. The static instance pointers of the screens are shared state, so the tests
 * also check when these are set and cleared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/app/scene/play_fixture.h"
#include "ui/screens/fail_screen.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/guide_screen.h"
#include "ui/screens/main_screen.h"
#include "ui/screens/paused_screen.h"
#include "ui/screens/succ_screen.h"
#include "ui/skin_reward.h"
#include "ui/touch_pad.h"

namespace {

using testing_support::PlayFixture;

bool Shown(engine::Component* c) {
  return c->gameObject()->activeSelf();
}

// Names come back in child order, and the vector comparisons depend on it. Objects already marked
// for destruction are skipped, so a popup cleared in the current frame does not count as open.
std::vector<std::string> Popups() {
  std::vector<std::string> names;
  for (engine::Transform* t : UIManager::Instance->Popup->transform()->children())
    if (!t->gameObject()->destroyPending()) names.push_back(t->gameObject()->name());
  return names;
}

// Every row starts in play with the HUD up, a fail screen and a pause screen open, then runs
// the operation and one frame (so destroyed popups are gone).
struct VisibilityCase {
  const char* name;
  std::function<void(UIManager&)> op;
  bool hud, main, pad;
  // Expected names in sibling order: a screen opened by the operation comes after the two from the
  // setup, as in FailScreen, PausedScreen, SuccScreen.
  std::vector<std::string> popups;
};

TEST(UIManagerTest, ScreenVisibilityAfterEachOperation) {
  const std::vector<VisibilityCase> rows = {
      {"hall", [](UIManager& u) { u.ShowHallUI(); }, false, true, true, {}},
      {"game", [](UIManager& u) { u.ShowGameUI(); }, true, false, true, {}},
      {"result", [](UIManager& u) { u.ShowResultUI(); }, true, false, false, {}},
      {"revive",
       [](UIManager& u) { u.ShowReviveUI(); },
       true,
       false,
       true,
       {"FailScreen", "PausedScreen"}},
      {"fail again",
       [](UIManager& u) { u.ShowFailUI(); },
       false,
       false,
       true,
       {"FailScreen", "PausedScreen"}},
      {"success",
       [](UIManager& u) { u.ShowSuccScreen(); },
       false,
       false,
       true,
       {"FailScreen", "PausedScreen", "SuccScreen"}},
      {"pause again",
       [](UIManager& u) { u.ShowPausedScreen(); },
       true,
       false,
       true,
       {"FailScreen", "PausedScreen"}},
      {"guide",
       [](UIManager& u) { u.ShowGuideScreen(); },
       true,
       false,
       true,
       {"FailScreen", "PausedScreen", "GuideScreen"}},
      {"skin reward",
       [](UIManager& u) { u.ShowSkinReward(); },
       true,
       false,
       true,
       {"FailScreen", "PausedScreen", "SkinReward"}},
  };
  for (const VisibilityCase& row : rows) {
    // A fresh fixture for each row keeps the screens left by one operation out of the next row.
    PlayFixture f;
    f.Frames(1);
    UIManager& ui = f.ui();
    ui.ShowFailUI();
    ui.ShowPausedScreen();
    // Opening the fail screen hides the HUD, as the "fail again" row shows. Turning it back on
    // here means a false in the hud column can only come from the row's own operation.
    ui.GameScreen->gameObject()->SetActive(true);
    f.Frames(1);
    row.op(ui);
    f.Frames(1);
    EXPECT_EQ(Shown(ui.GameScreen), row.hud) << row.name;
    EXPECT_EQ(Shown(ui.MainScreen), row.main) << row.name;
    EXPECT_EQ(Shown(ui.TouchPad), row.pad) << row.name;
    EXPECT_EQ(Popups(), row.popups) << row.name;
  }
}

TEST(UIManagerTest, ClearedPopupsKeepTheirInstanceUntilTheFrameEnds) {
  PlayFixture f;
  f.Frames(1);
  f.ui().ShowFailUI();
  FailScreen* fail = FailScreen::Instance;
  ASSERT_NE(fail, nullptr);
  f.ui().ShowGameUI();
  // ShowGameUI only marks the popup for destruction, so the instance still points at it until the
  // next frame runs.
  EXPECT_EQ(FailScreen::Instance.get(), fail);
  f.Frames(1);
  EXPECT_EQ(FailScreen::Instance, nullptr);
  EXPECT_TRUE(Popups().empty());
}

TEST(UIManagerTest, GuideScreensAreNotUniqueAndTheFirstDestroyedClearsTheInstance) {
  PlayFixture f;
  f.Frames(1);
  f.ui().ShowGuideScreen();
  GuideScreen* first = GuideScreen::Instance;
  f.ui().ShowGuideScreen();
  GuideScreen* second = GuideScreen::Instance;
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(Popups().size(), 2u);
  // The instance points at the second guide by now, yet destroying the first one still clears it.
  // One guide therefore stays open with no instance leading to it.
  f.world.Destroy(first->gameObject());
  f.Frames(1);
  EXPECT_EQ(GuideScreen::Instance, nullptr);
  EXPECT_EQ(Popups().size(), 1u);
}

TEST(UIManagerTest, SkinRewardReturnsTheNewScreenEachTime) {
  PlayFixture f;
  f.Frames(1);
  SkinReward* a = f.ui().ShowSkinReward();
  SkinReward* b = f.ui().ShowSkinReward();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->gameObject()->parentObject(), f.ui().Popup->gameObject());
}

TEST(UIManagerTest, PauseFreezesGameTimeUntilClosed) {
  PlayFixture f;
  f.Frames(1);
  f.ui().ShowPausedScreen();
  f.Frames(1);
  EXPECT_EQ(f.world.time().timeScale, 0);
  f.world.Destroy(PausedScreen::Instance->gameObject());
  // Game time resumes through the destruction itself, which needs this frame to take effect.
  f.Frames(1);
  EXPECT_EQ(PausedScreen::Instance, nullptr);
  EXPECT_EQ(f.world.time().timeScale, 1);
}

TEST(UIManagerTest, SecondManagerRemovesItself) {
  PlayFixture f;
  UIManager* first = UIManager::Instance;
  engine::GameObject* extra = engine::GameObject::Create("ExtraUi");
  extra->AddComponent<UIManager>();
  f.Frames(1);
  EXPECT_EQ(UIManager::Instance.get(), first);
  EXPECT_EQ(engine::World::Current().FindActive("ExtraUi"), nullptr);
}

TEST(UIManagerTest, HudLevelTextAndSkipButton) {
  // Level 12 lies beyond the first levels, where the skip button is withheld anyway, so the
  // missing video is what hides it below.
  PlayFixture f({{"LevelNum", 12}});
  f.Frames(1);
  EXPECT_EQ(f.ui().GameScreen->LevelText->text, "LEVEL 12");
  // Up as if a video had been ready; none is here, so the periodic check takes it away.
  f.ui().GameScreen->SkipButton->SetActive(true);
  f.Seconds(3);
  EXPECT_FALSE(f.ui().GameScreen->SkipButton->activeSelf());
}

}  // namespace
