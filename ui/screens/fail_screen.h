#pragma once
#include "engine/core/object.h"
#include "ui/ui_screen.h"

// The popup of a lost level: a revive by rewarded video when one is ready, a restart
// otherwise. The countdown and the buttons arrive with the fail screen's own work.
class FailScreen : public UISingletonScreen<FailScreen> {
 public:
  engine::Ptr<engine::GameObject> BtnRestart;
  engine::Ptr<engine::GameObject> BtnRevive;
  bool IsArrive = false;  // set by GamePlay right after creation, before Show

  void Show(bool canRevive);
  bool canRevive() const { return canRevive_; }

 private:
  bool canRevive_ = false;
};
