/*
 * Logs a line for the sample event and builds, once on first call, the catalogue that
 * EventManager::Init reads.
 */
#include "framework/test_event.h"

#include "engine/log/log.h"
#include "framework/event_manager.h"

namespace GGame {

void TestEvent::Run() {
  engine::Log::Info("test");
}

const EventClassCatalogue& FrameworkEventClasses() {
  static const EventClassCatalogue catalogue = [] {
    EventClassCatalogue c;
    c.Add<TestEvent>("TestEvent", {{"EventName.Test"}});
    return c;
  }();
  return catalogue;
}

}  // namespace GGame
