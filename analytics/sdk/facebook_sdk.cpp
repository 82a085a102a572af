/*
 * Acts out the SDK's start-up inside the process: Init only stores the handlers and marks the
 * start as pending, and the next Input phase settles the outcome and reports it. ActivateApp is
 * refused until a start has succeeded.
 */
#include "analytics/sdk/facebook_sdk.h"

#include <stdexcept>

#include "analytics/build_settings.h"
#include "engine/log/log.h"

namespace sdk {

FacebookSdk& FacebookSdk::Get() {
  return engine::World::Current().Get<FacebookSdk>();
}

void FacebookSdk::Init(InitDelegate onInit, HideUnityDelegate onHideUnity) {
  // Both throws come before any member changes, so a throwing Init is not counted and leaves
  // nothing pending.
  if (throwOnInit_ == Throw::StdError) throw std::runtime_error("FB.Init: SDK unavailable");
  if (throwOnInit_ == Throw::Other) throw 17;  // an error code of the SDK's own
  ++initCalls_;
  appId_ = build_settings::Text("facebook", "app_id");
  onInit_ = std::move(onInit);
  onHide_ = std::move(onHideUnity);
  pending_ = true;
}

void FacebookSdk::ActivateApp() {
  if (!initialized_) throw std::logic_error("FB.ActivateApp called before FB.Init completed");
  ++activations_;
  engine::Log::Info("FB.ActivateApp: app activation " + std::to_string(activations_));
}

std::string FacebookSdk::AnalyticsPage() const {
  return "https://www.facebook.com/analytics/" + appId_;
}

void FacebookSdk::SetGameShown(bool shown) {
  if (onHide_) onHide_(shown);
}

void FacebookSdk::OnPhase(engine::FramePhase phase) {
  if (phase != engine::FramePhase::Input || !pending_) return;
  pending_ = false;
  initialized_ = !failInit_;
  // The handler runs after a failed start too, so it has to ask IsInitialized for the outcome.
  if (onInit_) onInit_();
}

}  // namespace sdk
