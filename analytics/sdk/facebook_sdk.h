#pragma once
#include <functional>
#include <string>

#include "engine/core/world.h"

// A desktop stand-in for the social network's SDK: initialisation with a completion and a
// hide-game handler, and app activations (counted and logged).
namespace sdk {

class FacebookSdk : public engine::Service {
 public:
  using InitDelegate = std::function<void()>;
  using HideUnityDelegate = std::function<void(bool isGameShown)>;

  static FacebookSdk& Get();

  // Initialisation completes on the next frame, where `onInit` runs. The app id comes from
  // the build settings (section "facebook", key "app_id").
  void Init(InitDelegate onInit, HideUnityDelegate onHideUnity);
  bool IsInitialized() const { return initialized_; }
  // Throws std::logic_error before initialisation, as the real SDK refuses it.
  void ActivateApp();

  int activations() const { return activations_; }
  int initCalls() const { return initCalls_; }
  const std::string& appId() const { return appId_; }
  // The page where the app's analytics show up.
  std::string AnalyticsPage() const;

  // Test behaviour: the next initialisation reports failure / Init itself throws, a standard
  // error or (as a foreign SDK may) something else.
  enum class Throw { Nothing, StdError, Other };
  void SetFailInit(bool fail) { failInit_ = fail; }
  void SetThrowOnInit(Throw t) { throwOnInit_ = t; }
  // Tells the game it is hidden or shown again (an overlay of the SDK).
  void SetGameShown(bool shown);

  void OnPhase(engine::FramePhase phase) override;

 private:
  bool initialized_ = false;
  bool pending_ = false;
  bool failInit_ = false;
  Throw throwOnInit_ = Throw::Nothing;
  int activations_ = 0;
  int initCalls_ = 0;
  std::string appId_;
  InitDelegate onInit_;
  HideUnityDelegate onHide_;
};

}  // namespace sdk
