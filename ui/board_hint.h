#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/attr_value.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine
class Stage;

// Sits in the scene next to the screen manager: when play starts on a board whose file has a
// "hint", its lines show on a card over the top of the board, once for a player (the hints
// shown are kept by their text in the store, key "HintsShown"), and fade a few seconds after
// the first rope is picked up, or as soon as the board is left.
class BoardHint : public engine::Component {
 public:
  engine::Ptr<engine::GameObject> Card;  // hidden until a hint shows
  engine::Ptr<engine::Text> Lines;
  engine::Ptr<engine::CanvasGroup> Fade;
  float SecondsAfterPress = 3;
  float FadeSeconds = 0.4f;

  // The number a hint is remembered by: FNV-1a of its lines joined by new lines.
  static int32_t KeyOf(const std::vector<std::string>& lines);
  bool showing() const { return showing_; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Hide();
  GGame::IntListAttrValue shown_{"HintsShown", ""};
  engine::Ptr<Stage> stage_;
  std::vector<std::string> pending_;  // the new board's hint, until play starts on it
  bool showing_ = false;
  float sincePress_ = -1;  // seconds since the first rope was picked up; -1 before
};
