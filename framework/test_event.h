#pragma once
#include "framework/event.h"

namespace GGame {

// The framework's own sample event, filed under "EventName.Test": logs "test".
class TestEvent : public AEvent<> {
 protected:
  void Run() override;
};

}  // namespace GGame
