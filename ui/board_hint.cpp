/*
 * Polls the game in LateUpdate and turns what it sees into a sequence: queue a new board's hint,
 * show it once play begins, time it from the first held rope, then hide it. The key is stored on
 * showing, so a card cut short by leaving the board still counts as seen.
 */
#include "ui/board_hint.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/game_play.h"
#include "rope/stage.h"
#include "rope/stage_notes.h"

int32_t BoardHint::KeyOf(const std::vector<std::string>& lines) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The separator gives one line "ab" and two lines "a", "b" different input to hash.
    if (i > 0) h = (h ^ '\n') * 16777619u;
    for (unsigned char c : lines[i]) h = (h ^ c) * 16777619u;
  }
  return static_cast<int32_t>(h);
}

void BoardHint::Awake() {
  shown_.Init();
  Hide();
}

void BoardHint::Hide() {
  showing_ = false;
  if (engine::GameObject* card = Card) card->SetActive(false);
}

void BoardHint::LateUpdate() {
  GamePlay* play = GamePlay::Instance;
  if (!play) return;
  if (play->Stage.get() != stage_.get()) {
    // A new board (a restart builds a new one too): its hint waits for play to start, unless
    // the player has seen it.
    stage_ = play->Stage;
    Hide();
    pending_.clear();
    const ::Stage* stage = stage_;
    const StageNotes* notes = stage ? stage->GetComponent<StageNotes>() : nullptr;
    if (notes && !notes->Hint.empty()) {
      const auto& seen = shown_.Value();
      if (std::find(seen.begin(), seen.end(), KeyOf(notes->Hint)) == seen.end())
        pending_ = notes->Hint;
    }
  }
  if (play->GameState != GameState::Gaming) {
    if (showing_) Hide();
    return;
  }
  if (!pending_.empty()) {
    std::string text;
    for (const std::string& line : pending_) text += (text.empty() ? "" : "\n") + line;
    if (engine::Text* t = Lines) t->text = text;
    if (engine::CanvasGroup* f = Fade) f->alpha = 1;
    if (engine::GameObject* card = Card) card->SetActive(true);
    shown_.Add(KeyOf(pending_));
    pending_.clear();
    showing_ = true;
    sincePress_ = -1;
  }
  if (!showing_) return;
  // Starts once and keeps counting after the rope is let go.
  if (sincePress_ < 0 && play->CurrentRope()) sincePress_ = 0;
  if (sincePress_ < 0) return;
  sincePress_ += world().time().deltaTime;
  // With the defaults, 3.2 seconds gives 0.5 and so half alpha; before 3 seconds the value is
  // negative and clamps to full alpha. The test avoids dividing by a zero fade.
  const float gone = FadeSeconds > 0 ? (sincePress_ - SecondsAfterPress) / FadeSeconds : 1;
  if (engine::CanvasGroup* f = Fade) f->alpha = 1 - std::clamp(gone, 0.0f, 1.0f);
  if (gone >= 1) Hide();
}
