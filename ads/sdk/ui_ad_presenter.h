#pragma once
#include <nlohmann/json.hpp>

#include "ads/sdk/ad_simulator.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace sdk {

// Draws the simulated ads with the engine's widgets on a canvas of their own, above every
// other canvas: a full-screen overlay ("AdOverlay": network, format, countdown and the close
// button "AdClose") and a banner strip ("AdBanner") along the bottom edge.
class UiAdPresenter : public AdPresenter {
 public:
  UiAdPresenter();
  ~UiAdPresenter() override;

  void ShowFullScreen(const Playback& p) override;
  void SetCountdown(float secondsLeft) override;
  void HideFullScreen() override;
  void ShowBanner(const std::string& network, float heightPixels) override;
  void HideBanner() override;

  engine::GameObject* overlay() const { return overlay_; }
  engine::GameObject* banner() const { return banner_; }

 private:
  engine::Ptr<engine::GameObject> canvas_, overlay_, banner_;
  engine::Ptr<engine::Text> countdown_, title_, format_, bannerText_;
};

// The desktop and simulator set-up: behaviour from assets/config/ad-networks.json, then the
// given overrides (the simulator script's "ads" object, may be null), and the widget
// presenter when `withWidgets`.
void SetUpSimulatedAds(const nlohmann::json& overrides, bool withWidgets);

}  // namespace sdk
