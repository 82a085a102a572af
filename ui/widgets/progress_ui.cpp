#include "ui/widgets/progress_ui.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game_play.h"

namespace {
void Write(engine::Text* t, const std::string& s) {
  if (t) t->text = s;
}
void Show(engine::Text* t, bool shown) {
  if (t) t->gameObject()->SetActive(shown);
}
}  // namespace

void ProgressUI::SetLevel(int lv) {
  // A stored level can be anything; the next one is counted wide so the largest int shows
  // its successor instead of overflowing.
  const std::string next = std::to_string(static_cast<long long>(lv) + 1);
  Write(CurrLevelNum1, std::to_string(lv));
  Write(CurrLevelNum2, std::to_string(lv));
  Write(NextLevelNum1, next);
  Write(NextLevelNum2, next);
}

void ProgressUI::SetProgresss(float p) {
  if (engine::Image* bar = ProgressBar)
    bar->SetFillAmount(ProgressBarRange.x +
                       (ProgressBarRange.y - ProgressBarRange.x) * std::clamp(p, 0.0f, 1.0f));
}

void ProgressUI::RefreshResultUI(bool succ) {
  GamePlay* play = GamePlay::Instance;
  if (!play) return;
  const int level = play->CurrentLevel();
  SetLevel(level);
  SetProgresss(play->Progress());
  if (succ) {
    Show(CleardText, true);
    Show(CompletedText, false);
    Write(CleardText, "Level " + std::to_string(level) + " cleared!");
  } else {
    Show(CleardText, false);
    Show(CompletedText, true);
    // Truncated toward zero, so 99.9 % still reads 99.
    Write(CompletedText, std::to_string(static_cast<int>(play->Progress() * 100)) + "% completed");
  }
}
