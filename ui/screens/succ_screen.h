#pragma once
#include "ui/ui_screen.h"

// The popup of a won level. Its texts, effect and next-level button arrive with the success
// screen's own work.
class SuccScreen : public UISingletonScreen<SuccScreen> {
 protected:
  void OnDestroy() override { UISingletonScreen<SuccScreen>::OnDestroy(); }
};
