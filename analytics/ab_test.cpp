/*
 * Draws the flag's default, 0.3 giving true and 0.5 false, before loading it.
 */
#include "analytics/ab_test.h"

#include "engine/platform/clock.h"
#include "engine/platform/random.h"

void ABTest::Init() {
  engine::Random::InitState(engine::Clock::Now().millisecond);
  float v = engine::Random::value();
  UseALevel.Default = v < 0.5f;
  UseALevel.Init();
}
