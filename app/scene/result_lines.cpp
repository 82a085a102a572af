/*
 * Writes the success popup's score make-up once at start, and resizes the fail popup's card when
 * its countdown ring toggles.
 */
#include "app/scene/result_lines.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_play.h"

namespace app {

void ScoreBreakdown::Start() {
  engine::Text* t = Text;
  GamePlay* play = GamePlay::Instance;
  if (!t || !play) return;
  const BoardTally& tally = play->Tally();
  std::string line = std::to_string(tally.home) + (tally.home == 1 ? " rope home" : " ropes home");
  // With no bonus the line ends here: one rope reads "1 rope home".
  if (tally.speedBonus > 0) line += " + " + std::to_string(tally.speedBonus) + " speed bonus";
  t->text = line;
}

void FailCardLayout::LateUpdate() {
  engine::GameObject* ring = Countdown;
  engine::RectTransform* card = Card;
  if (!ring || !card) return;
  const int shown = ring->activeSelf() ? 1 : 0;
  // The initial -1 matches neither state, so the first pass sizes the card too.
  if (shown == shown_) return;
  shown_ = shown;
  card->SetSizeDelta({card->sizeDelta().x, shown ? TallHeight : ShortHeight});
}

}  // namespace app
