/*
 * Tests what the player reads and sees when a level ends: the progress bar and its texts, the
 * scores on the success and fail screens, and the particle burst behind a win. Each test starts a
 * level through the shared fixture, sets play state directly instead of playing, opens a screen
 * and steps frames so that its start hook can fill the labels. The widgets are then read back, and
 * the last test also follows the effect until its screen closes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/gfx/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/user.h"
#include "tests/app/scene/ui/screens_fixture.h"
#include "ui/screens/fail_screen.h"
#include "ui/screens/succ_screen.h"
#include "ui/skin_info.h"
#include "ui/skin_manager.h"
#include "ui/widgets/progress_ui.h"
#include "ui/widgets/result_score_ui.h"

namespace {

// Reads the object's own flag only, so an object under a hidden parent still counts as on. Null
// counts as off.
bool On(engine::GameObject* o) {
  return o && o->activeSelf();
}

struct ProgressCase {
  engine::Vec2 range;
  float progress;
  float fill;
  const char* completed;
};

// The range limits the bar but not the text: progress 1.5 fills to 1.0 yet prints 150%, and 0 in a
// range from 0.1 fills to 0.1 yet prints 0%. Truncation goes toward zero, so 0.999 prints 99% and
// -0.005 prints 0%, not -1%.
TEST_F(ScreensTest, ProgressFillsWithinItsRangeAndPrintsTruncatedPercent) {
  const ProgressCase rows[] = {
      {{0, 1}, 0.999f, 0.999f, "99% completed"},   {{0, 1}, 1.0f, 1.0f, "100% completed"},
      {{0, 1}, 1.5f, 1.0f, "150% completed"},      {{0.1f, 0.9f}, 0.0f, 0.1f, "0% completed"},
      {{0.1f, 0.9f}, 0.5f, 0.5f, "50% completed"}, {{0, 1}, -0.005f, 0.0f, "0% completed"},
  };
  Start(7);
  ProgressUI& p = *hud().Progress;
  for (const ProgressCase& row : rows) {
    // The range must be set before the progress, because the fill is read straight after
    // SetProgress with no frame between.
    p.ProgressBarRange = row.range;
    play().SetProgress(row.progress);  // through the HUD
    EXPECT_FLOAT_EQ(p.ProgressBar->fillAmount(), row.fill) << row.progress;
    p.RefreshResultUI(false);
    EXPECT_EQ(p.CompletedText->text, row.completed) << row.progress;
    EXPECT_TRUE(On(p.CompletedText->gameObject()));
    EXPECT_FALSE(On(p.CleardText->gameObject()));
  }
}

TEST_F(ScreensTest, ClearedLineNamesTheLevelOnScreen) {
  Start(9);
  ProgressUI& p = *hud().Progress;
  p.RefreshResultUI(true);
  EXPECT_EQ(p.CleardText->text, "Level 9 cleared!");
  EXPECT_TRUE(On(p.CleardText->gameObject()));
  EXPECT_FALSE(On(p.CompletedText->gameObject()));
  EXPECT_EQ(p.CurrLevelNum1->text, "9");
  EXPECT_EQ(p.NextLevelNum2->text, "10");
}

struct ScoreCase {
  int score, best;
  bool newRecord;
  const char* succBest;  // the success screen's label, empty when hidden
};

TEST_F(ScreensTest, SuccessAndResultScoreTexts) {
  const ScoreCase rows[] = {
      {3, 10, false, "Best Record: 10"},
      {12, 12, true, ""},
      {0, 0, false, "Best Record: 0"},
  };
  for (const ScoreCase& row : rows) {
    Start(4);
    // Score, best and the record flag are set independently and before the screen opens, so the
    // labels are filled from the row's values.
    GGame::Game::User().BestScore.SetValue(row.best);
    play().SetScore(row.score);
    play().IsNewRecord = row.newRecord;
    ui().ShowSuccScreen();
    SuccScreen& s = *SuccScreen::Instance;
    Step();  // the start hook
    EXPECT_EQ(s.LevelText->text, "Level 4 Passed!");
    EXPECT_EQ(s.ScoreText->text, std::to_string(row.score));
    EXPECT_EQ(On(s.BestScoreText->gameObject()), !row.newRecord) << row.score;
    if (!row.newRecord) {
      EXPECT_EQ(s.BestScoreText->text, row.succBest);
    }
    EXPECT_EQ(On(s.NewRecord), row.newRecord) << row.score;

    // The result widget writes its best-score line in every case.
    ui().ShowFailUI();
    // The fail screen serves here only as a host for the result widget, fed with the same scores.
    FailScreen& fail = *FailScreen::Instance;
    fail.IsArrive = true;
    fail.Show(false);
    Step();
    ResultScoreUI& r = *fail.ResultScoreUi.at(0);
    EXPECT_EQ(r.ScoreText->text, std::to_string(row.score));
    // Checked even when the line is hidden: the record row still expects "Best score: 12" in the
    // inactive label.
    EXPECT_EQ(r.BestScoreText->text, "Best score: " + std::to_string(row.best));
    EXPECT_EQ(On(r.BestScoreText->gameObject()), !row.newRecord);
    EXPECT_EQ(On(r.NewRecord), row.newRecord);
    // Ends this row's world. The framework calls TearDown once more after the test, which is
    // harmless, as it only resets an empty pointer and clears the adapters again.
    TearDown();
  }
}

TEST_F(ScreensTest, ResultEffectTakesTheSkinColourAndGoesWithTheScreen) {
  Start(2);
  ui().ShowSuccScreen();
  Step();
  SuccScreen& s = *SuccScreen::Instance;
  engine::GameObject* fx = s.m_fx;
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->transform()->parent(), nullptr);  // in the world, not on the canvas
  auto* ps = fx->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  const auto colour =
      SkinInfo::ParseHtmlColor(GGame::Game::SkinManager().CurrentSkin().SuccFxColor);
  ASSERT_TRUE(colour.has_value());
  EXPECT_EQ(ps->startColor, *colour);
  Step(3);
  EXPECT_GT(ps->particleCount(), 0);

  // A lively burst in the skin's colours: pieces in several shades round the skin's hue (and
  // gold and white glitter), spinning as they fly.
  auto hueOf = [](engine::Color c) {
    // Gives the hue in degrees. Adding 6 before fmod keeps reds that lean to blue positive: for
    // (1, 0, 0.5), -0.5 + 6 = 5.5, which is 330 degrees.
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    if (d < 0.05f) return -1.0f;  // white or grey: no hue
    const float h = mx == c.r   ? std::fmod((c.g - c.b) / d + 6, 6.0f)
                    : mx == c.g ? (c.b - c.r) / d + 2
                                : (c.r - c.g) / d + 4;
    return h * 60;
  };
  const float skinHue = hueOf(*colour);
  std::set<std::string> shades;
  int spinning = 0, pieces = 0;
  for (engine::ParticleSystem* sys : fx->GetComponentsInChildren<engine::ParticleSystem>(false))
    for (const engine::Particle& p : sys->particles()) {
      ++pieces;
      spinning += p.spin != 0 || p.flipRate != 0;
      // Alpha is set to 1 first, so pieces that differ only in how far they have faded count as
      // one shade.
      shades.insert(p.color.WithAlpha(1).ToHtml());
      const float h = hueOf(p.color);
      const bool gold = std::abs(h - 45) < 10;  // the glitter
      if (h >= 0 && !gold) {
        // Hue is a circle, so the shorter way round counts: 350 and 10 are 20 degrees apart, not
        // 340.
        const float gap = std::min(std::abs(h - skinHue), 360 - std::abs(h - skinHue));
        EXPECT_LT(gap, 35) << p.color;
      }
    }
  EXPECT_GE(shades.size(), 4u);
  EXPECT_GT(spinning, pieces / 2);

  // The effect has no parent in the scene, so closing the screen does not remove it as a child.
  // This pointer turns null on destruction and shows that the screen took its effect along.
  engine::Ptr<engine::GameObject> kept = fx;
  s.ClickNextLevel();  // no interstitial: the setting is on but level 2 is too early
  Step();
  EXPECT_EQ(kept.get(), nullptr);
  EXPECT_EQ(SuccScreen::Instance, nullptr);
  EXPECT_EQ(play().CurrentLevel(), 2);  // nothing raised the stored level here
  EXPECT_EQ(ad->shown, nullptr);
}

}  // namespace
