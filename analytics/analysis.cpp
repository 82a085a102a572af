/*
 * Runs the analytics modules when the component starts, with FBWrapper sending its activation at
 * once or from the callback, depending on whether the SDK is already up.
 */
#include "analytics/analysis.h"

#include <exception>

#include "analytics/sdk/facebook_sdk.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

void Analysis::Awake() {
  Instance = this;
  world().KeepAcrossScenes(gameObject());
}

void Analysis::Init() {
  // Appends to the list, so a second call would start a second wrapper as well.
  list.push_back(std::make_unique<FBWrapper>());
  for (auto& module : list) module->Init();
}

void FBWrapper::Init() {
  try {
    sdk::FacebookSdk& fb = sdk::FacebookSdk::Get();
    if (fb.IsInitialized()) {
      fb.ActivateApp();
      return;
    }
    fb.Init(&FBWrapper::FB_InitCallback, &FBWrapper::FB_OnHideUnity);
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
  } catch (...) {  // an SDK may throw what it likes; the game goes on either way
    engine::Log::Warning("FBWrapper.Init: the Facebook SDK failed with an unknown error");
  }
}

// The callback can also come after a failed start, hence the check before activating.
void FBWrapper::FB_InitCallback() {
  sdk::FacebookSdk& fb = sdk::FacebookSdk::Get();
  if (fb.IsInitialized()) {
    fb.ActivateApp();
    engine::Log::Info("You may see results showing up at " + fb.AnalyticsPage());
  } else {
    engine::Log::Info("Failed to Initialize the Facebook SDK");
  }
}

void FBWrapper::FB_OnHideUnity(bool) {}
