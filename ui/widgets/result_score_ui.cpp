/*
 * Fills the score lines from GamePlay and the stored best score; without a GamePlay the labels
 * keep their earlier content.
 */
#include "ui/widgets/result_score_ui.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/game_play.h"
#include "game/user.h"

void ResultScoreUI::Refresh() {
  GamePlay* play = GamePlay::Instance;
  if (!play) return;
  if (engine::Text* t = ScoreText) t->text = std::to_string(play->Score());
  engine::Text* best = BestScoreText;
  // The best score is written even when the badge hides it.
  if (best) best->text = "Best score: " + std::to_string(GGame::Game::User().BestScore.Value());
  // The best score and the badge take opposite states, so they never show together.
  if (best) best->gameObject()->SetActive(!play->IsNewRecord);
  if (engine::GameObject* badge = NewRecord) badge->SetActive(play->IsNewRecord);
}
