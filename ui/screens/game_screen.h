#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

// The in-game HUD: level number, level progress, the skip button and the first levels'
// tutorial hint. Buttons and score feedback arrive with the HUD's own work.
class GameScreen : public engine::Component {
 public:
  engine::Ptr<engine::Text> LevelText;
  engine::Ptr<engine::GameObject> SkipButton;
  engine::Ptr<engine::GameObject> Guide;  // shown and hidden by GamePlay
  float m_lastClickSkipTime = 0;
  float m_lastCheckVideoTime = 0;

  void SetLevel(int lv);
  void SetProgresss(float p) { progress_ = p; }
  void SetScore(int) {}  // the HUD shows no score
  void SetArriveNum(const std::string&) {}
  void OnGameStart() {}
  // Shows the skip button only while a skip is possible.
  void UpdateSkipButton();

  float shownProgress() const { return progress_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  float progress_ = 0;
};
