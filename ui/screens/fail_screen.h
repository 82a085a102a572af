#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "ui/ui_screen.h"

namespace engine {
class Text;
class Image;
class GameObject;
}  // namespace engine
class ProgressUI;
class ResultScoreUI;

// The popup of a lost level: with a revive video ready, a five-second countdown beside the
// revive button (decline from 2 s on); otherwise, or when the countdown runs out, restart.
class FailScreen : public UISingletonScreen<FailScreen> {
 public:
  engine::Ptr<ProgressUI> Progress;
  std::vector<engine::Ptr<ResultScoreUI>> ResultScoreUi;
  engine::Ptr<engine::GameObject> ArriveUI;
  engine::Ptr<engine::GameObject> NoArriveUI;
  bool IsArrive = false;  // set by GamePlay right after creation, before Show
  engine::Ptr<engine::GameObject> BtnRestart;
  engine::Ptr<engine::GameObject> NetworkFail;
  engine::Ptr<engine::GameObject> BtnRevive;
  engine::Ptr<engine::GameObject> BtnNoThanks;
  engine::Ptr<engine::GameObject> NodeScore;
  engine::Ptr<engine::GameObject> NodeProgress;
  engine::Ptr<engine::GameObject> NodeCountdown;
  engine::Ptr<engine::Text> CountdownText;
  engine::Ptr<engine::Image> CountdownProgress;

  void Show(bool canRevive);
  void ClickVideoRevive();
  void ClickNoThanks();
  void ClickRestart() { Restart(true); }
  void Restart(bool needAds);

 protected:
  void Start() override;

 private:
  engine::Routine CountDown();
  engine::Routine DoReviveDelay();
  engine::Routine DoReviveFailDelay();
  engine::RoutineId countdown_;
};
