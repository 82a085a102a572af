#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
class Animator;
}  // namespace engine
class ProgressUI;

// The in-game HUD: level number and progress, restart, skip by rewarded video and the
// first levels' tutorial hint.
class GameScreen : public engine::Component {
 public:
  engine::Ptr<engine::Text> LevelText;
  engine::Ptr<ProgressUI> Progress;
  engine::Ptr<engine::GameObject> SkipButton;
  engine::Ptr<engine::GameObject> Guide;  // shown and hidden by GamePlay
  engine::Ptr<engine::Animator> ResetAnim;
  float m_lastClickSkipTime = 0;   // game seconds
  float m_lastCheckVideoTime = 0;  // game seconds
  engine::RoutineId cor;           // the running score feedback, none when idle

  void SetLevel(int lv);
  void SetProgresss(float p);
  void SetScore(int) {}  // the HUD shows no score
  void SetArriveNum(const std::string&) {}
  void OnGameStart() {}
  void OnScoreChanged();
  void OnClickReset();
  void OnClickSkip();
  // Shows the skip button only while a skip is possible.
  void UpdateSkipButton();

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::Routine ScaleCh();
  float Now() const;
};
