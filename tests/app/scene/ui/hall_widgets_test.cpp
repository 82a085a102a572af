/*
 * Presses the scene's own buttons to check the settings panel of the main and paused screens, the
 * sound and vibration toggles, and the coin counter. A small adapter gives both panels one shape,
 * so a single table of step strings covers the two. Every test builds a new scene, and stored
 * settings are passed to the fixture because they must be in the store before the scene is built.
 * The toggle tests open the main screen's panel first, since a closed one takes no clicks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/animation_event.h"
#include "tests/app/scene/play_fixture.h"
#include "ui/screens/main_screen.h"
#include "ui/screens/paused_screen.h"
#include "ui/screens/setting_menu.h"
#include "ui/widgets/coin_ui.h"
#include "ui/widgets/sound_button.h"
#include "ui/widgets/vibrator_button.h"

namespace {

using testing_support::PlayFixture;

// The settings panel of either screen, driven through the scene's own buttons and
// animation wiring.
struct Panel {
  // The pointers lead into live scene objects, so a Panel must not outlive the fixture it was
  // taken from.
  engine::Button* button = nullptr;
  engine::Animator* anim = nullptr;
  // This and the next field point at the screen's flags instead of copying them, so a read after
  // the steps sees the current state.
  const bool* close = nullptr;
  const bool* animing = nullptr;
  std::function<void()> reportEnd;  // the animation's end, as the template relays it
  engine::GameObject* screen = nullptr;
};

// Gives the first button with that name under the root, or null when there is none.
engine::Button* ButtonNamed(engine::GameObject* root, const std::string& name) {
  for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true))
    if (b->gameObject()->name() == name) return b;
  return nullptr;
}

// Here the flags belong to the screen itself, and the animation's end goes through its event
// relay.
Panel MainPanel(PlayFixture& f) {
  MainScreen* m = f.ui().MainScreen;
  return {ButtonNamed(m->gameObject(), "SettingButton"),
          m->SettingAnimator,
          &m->m_settingClose,
          &m->m_settingAniming,
          [m] { m->SettingAnimEvent->OnAnimFinished(); },
          m->gameObject()};
}

// Finds the panel through the paused screen's Instance, so that screen must already be shown. The
// flags and the end handler belong to its SettingMenu, and the fixture argument is not needed.
Panel PausePanel(PlayFixture&) {
  SettingMenu* s = PausedScreen::Instance->GetComponent<SettingMenu>();
  return {ButtonNamed(s->gameObject(), "SettingButton"),
          s->Anim,
          &s->m_settingClose,
          &s->m_settingAniming,
          [s] { s->OnSettingAnimFinished(); },
          s->gameObject()};
}

// Steps: 'c' click the settings button, 'e' the animation reports its end, 'w' wait until
// the animation has played out, 'h' hide and show the screen again.
struct LockCase {
  // The last four fields are the state expected after the steps. A normalized time of 0 means the
  // animation has just been started, 1 that it has played to its end.
  const char* name;
  const char* steps;
  bool close, animing;
  const char* state;
  float normalized;
};

TEST(SettingsPanelTest, OpenCloseAndLockOnBothScreens) {
  // Steps other than 'w' run no frames, so a click leaves the time at 0. In "cec" the first click
  // opens and locks, the end unlocks, and the second click closes and locks again, giving close
  // and animing both true with "Close" at 0. In "cc" the lock is still on, so the second click
  // changes nothing.
  const std::vector<LockCase> rows = {
      {"shut when shown", "", true, false, "Close", 1},
      {"click opens and locks", "c", false, true, "Open", 0},
      {"second click is dropped", "cc", false, true, "Open", 0},
      {"end unlocks", "ce", false, false, "Open", 0},
      {"click after the end closes", "cec", true, true, "Close", 0},
      {"played out animation unlocks", "cw", false, false, "Open", 1},
      {"open, played out, click closes", "cwc", true, true, "Close", 0},
      {"hidden while open shows shut", "cwh", true, false, "Close", 1},
      {"hidden mid-animation clears the lock", "ch", true, false, "Close", 1},
  };
  for (bool pause : {false, true}) {
    for (const LockCase& row : rows) {
      PlayFixture f;
      f.Frames(1);
      if (pause)
        f.ui().ShowPausedScreen();
      else
        f.ui().ShowHallUI();
      f.Frames(2);
      // Taken after the screen is shown, because the paused screen's Instance is read here.
      Panel p = pause ? PausePanel(f) : MainPanel(f);
      ASSERT_NE(p.button, nullptr);
      for (const char* s = row.steps; *s; ++s) {
        switch (*s) {
          case 'c':
            p.button->Press();
            break;
          case 'e':
            p.reportEnd();
            break;
          case 'w':
            // Thirty frames are half a second, enough for the opening animation to finish and
            // release the lock by itself.
            for (int i = 0; i < 30; ++i) f.Frames(1);
            break;
          case 'h':
            // No frame runs between hiding and showing, so the shut state and the cleared lock
            // must come from the toggling itself.
            p.screen->SetActive(false);
            p.screen->SetActive(true);
            break;
        }
      }
      const std::string where = std::string(pause ? "pause: " : "main: ") + row.name;
      EXPECT_EQ(*p.close, row.close) << where;
      EXPECT_EQ(*p.animing, row.animing) << where;
      EXPECT_EQ(p.anim->currentState(), row.state) << where;
      EXPECT_FLOAT_EQ(p.anim->normalizedTime(), row.normalized) << where;
    }
  }
}

TEST(SettingsPanelTest, PausePanelAnimatesWhileGameTimeStandsStill) {
  PlayFixture f;
  f.Frames(1);
  f.ui().ShowPausedScreen();
  f.Frames(2);
  // Makes sure game time really is stopped; otherwise the test would pass with an animator tied to
  // it.
  ASSERT_EQ(f.world.time().timeScale, 0);
  Panel p = PausePanel(f);
  p.button->Press();
  for (int i = 0; i < 30; ++i) f.Frames(1);
  // Nothing called reportEnd here, so the lock was released by the animation reaching its own end.
  EXPECT_FALSE(*p.animing);
  EXPECT_FLOAT_EQ(p.anim->normalizedTime(), 1);
}

// The main screen up with its settings panel open, so the toggles take clicks.
void OpenMainSettings(PlayFixture& f) {
  f.Frames(1);
  f.ui().ShowHallUI();
  f.Frames(1);
  ButtonNamed(f.ui().MainScreen->gameObject(), "SettingButton")->Press();
  // Lets the opening animation play out before a caller presses a toggle.
  f.Frames(30);
}

struct SoundCase {
  const char* name;
  int stored;          // "SoundEnable" before start
  float presetVolume;  // set after the button's first update, -1 to leave it
  int clicks;
  float volume;
  int storedAfter;
};

TEST(SoundButtonTest, ToggleDrivesVolumeSpriteAndStoredSetting) {
  // In the last row one press takes the volume from 0.5 up to 1 and leaves the stored setting on,
  // where a press at full volume would have switched both off.
  const std::vector<SoundCase> rows = {
      {"stored off applies at start", 0, -1, 0, 0, 0},
      {"stored on applies at start", 1, -1, 0, 1, 1},
      {"on, pressed: off", 1, -1, 1, 0, 0},
      {"on, pressed twice: on", 1, -1, 2, 1, 1},
      {"off, pressed: on", 0, -1, 1, 1, 1},
      {"a volume in between flips nothing", 1, 0.5f, 1, 1, 1},
  };
  for (const SoundCase& row : rows) {
    PlayFixture f({{"SoundEnable", row.stored}});
    OpenMainSettings(f);
    auto* b = f.ui().MainScreen->GetComponentInChildren<SoundButton>(true);
    ASSERT_NE(b, nullptr);
    // Set after the opening frames, so applying the stored setting at start cannot overwrite it.
    if (row.presetVolume >= 0) engine::Audio::SetMasterVolume(row.presetVolume);
    for (int i = 0; i < row.clicks; ++i) b->GetComponent<engine::Button>()->Press();
    EXPECT_FLOAT_EQ(engine::Audio::MasterVolume(), row.volume) << row.name;
    // The default of -1 keeps a missing key from passing as a stored 0.
    EXPECT_EQ(engine::Prefs::Store().GetInt("SoundEnable", -1), row.storedAfter) << row.name;
    EXPECT_EQ(b->img->sprite, row.storedAfter ? b->onSprite : b->offSprite) << row.name;
  }
}

TEST(VibratorButtonTest, ToggleFlipsStoredSettingAndSprite) {
  for (int stored : {0, 1})
    for (int clicks : {0, 1, 2}) {
      PlayFixture f({{"VibratorEnable", stored}});
      OpenMainSettings(f);
      auto* b = f.ui().MainScreen->GetComponentInChildren<VibratorButton>(true);
      ASSERT_NE(b, nullptr);
      for (int i = 0; i < clicks; ++i) b->GetComponent<engine::Button>()->Press();
      // Each press flips the setting, so only parity matters: stored 1 with one click gives 0, and
      // stored 1 with two clicks gives 1.
      const int want = (stored + clicks) % 2;
      EXPECT_EQ(engine::Prefs::Store().GetInt("VibratorEnable", -1), want) << stored << clicks;
      // The user's value is checked beside the store, so that the two cannot drift apart
      // unnoticed.
      EXPECT_EQ(GGame::Game::User().VibratorEnable.Value(), want == 1);
      EXPECT_EQ(b->img->sprite, want ? b->onSprite : b->offSprite) << stored << clicks;
    }
}

TEST(SettingsPanelTest, ClosedPanelTakesNoClicks) {
  PlayFixture f({{"VibratorEnable", 1}});
  f.Frames(1);
  f.ui().ShowHallUI();
  f.Frames(1);
  // The panel has not been opened, so this press must be dropped and the stored 1 must stay.
  ButtonNamed(f.ui().MainScreen->gameObject(), "VibratorButton")->Press();
  EXPECT_EQ(engine::Prefs::Store().GetInt("VibratorEnable", -1), 1);
}

TEST(CoinUITest, FollowsCoinsUntilDestroyed) {
  PlayFixture f({{"Coins", 12}});
  f.Frames(1);
  CoinUI* coins = f.ui().CoinUi;
  ASSERT_NE(coins, nullptr);
  engine::Text* label = coins->CoinNum;
  EXPECT_EQ(label->text, "12");
  GGame::Game::User().Coins.SetValue(42);
  // No frame has run since the change, so the label must be updated within SetValue itself.
  EXPECT_EQ(label->text, "42");

  // The label outlives the counter: a change after the counter is gone leaves it alone.
  engine::GameObject* keep = engine::GameObject::Create("Keep");
  label->transform()->SetParent(keep->transform());
  f.world.Destroy(coins->gameObject());
  // Lets the destruction complete, so that the next change comes after the counter has gone.
  f.Frames(1);
  // A subscription left behind would write "7" into the label that was kept alive.
  GGame::Game::User().Coins.SetValue(7);
  EXPECT_EQ(label->text, "42");
}

TEST(CoinUITest, IconAnimationPlaysAndStopsOnItsFirstFrame) {
  PlayFixture f;
  f.Frames(1);
  CoinUI* coins = f.ui().CoinUi;
  EXPECT_FALSE(coins->Icon->enabled());  // stopped at start
  coins->PlayIconAnim();
  EXPECT_TRUE(coins->Icon->enabled());
  EXPECT_TRUE(coins->Icon->isPlaying());
  // Moves the spin on from its start, so that a scale of 1 after the stop shows it was rewound.
  f.Frames(10);
  coins->StopIconAnim();
  EXPECT_FALSE(coins->Icon->enabled());
  EXPECT_FALSE(coins->Icon->isPlaying());
  EXPECT_FLOAT_EQ(coins->Icon->transform()->localScale().x, 1);  // first frame of the spin
}

}  // namespace
