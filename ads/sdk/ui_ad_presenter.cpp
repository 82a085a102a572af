/*
 * Builds a canvas with a banner strip and a full-screen overlay, both hidden at first, and fills
 * and shows them as AdSimulator calls in. It decides nothing about an ad: the close button goes to
 * AdSimulator::Close, which hides the overlay through HideFullScreen and then runs the playback's
 * onClose. SetUpSimulatedAds settles the behaviour first and attaches the presenter last.
 */
#include "ads/sdk/ui_ad_presenter.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sdk {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

RectTransform* Place(GameObject* go, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos,
                     Vec2 size) {
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}

engine::Text* Label(GameObject* parent, const char* name, Vec2 anchor, Vec2 size, int fontSize) {
  GameObject* go = GameObject::Create(name, parent->transform());
  Place(go, anchor, anchor, {0.5f, 0.5f}, {0, 0}, size);
  auto* t = go->AddComponent<engine::Text>();
  t->fontSize = fontSize;
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->color = engine::Color::White();
  // Labels let clicks through to what lies under them; the X is as large as the close button and
  // would otherwise cover it.
  t->raycastTarget = false;
  return t;
}

}  // namespace

UiAdPresenter::UiAdPresenter() {
  GameObject* root = GameObject::Create("AdCanvas");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 30000;  // above every screen of the game
  // The presenter outlives scene changes, so its canvas has to as well.
  root->world().KeepAcrossScenes(root);
  canvas_ = root;

  // The banner first: a full-screen ad covers it, as on a phone.
  GameObject* banner = GameObject::Create("AdBanner", root->transform());
  // Anchored along the bottom edge from left to right; the height of 150 holds until ShowBanner
  // sets another.
  Place(banner, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150});
  banner->AddComponent<engine::Image>()->color = {0.93f, 0.93f, 0.88f, 1};
  bannerText_ = Label(banner, "AdBannerText", {0.5f, 0.5f}, {1000, 100}, 40);
  bannerText_->color = {0.1f, 0.1f, 0.1f, 1};
  banner->SetActive(false);
  banner_ = banner;

  GameObject* overlay = GameObject::Create("AdOverlay", root->transform());
  Place(overlay, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The dark backdrop takes every pointer, so the game below cannot be touched.
  overlay->AddComponent<engine::Image>()->color = {0.05f, 0.05f, 0.08f, 0.96f};
  title_ = Label(overlay, "AdNetwork", {0.5f, 0.62f}, {900, 120}, 72);
  title_->bold = true;
  format_ = Label(overlay, "AdFormat", {0.5f, 0.54f}, {900, 90}, 52);
  countdown_ = Label(overlay, "AdCountdown", {0.5f, 0.44f}, {900, 90}, 48);
  GameObject* close = GameObject::Create("AdClose", overlay->transform());
  Place(close, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {140, 140});
  close->AddComponent<engine::Image>()->color = {0.25f, 0.25f, 0.3f, 1};
  auto* button = close->AddComponent<engine::Button>();
  button->onClick.AddListener([] { AdSimulator::Get().Close(); });
  Label(close, "AdCloseLabel", {0.5f, 0.5f}, {140, 140}, 64)->text = "X";
  overlay->SetActive(false);
  overlay_ = overlay;
}

UiAdPresenter::~UiAdPresenter() {
  // The world may be gone before the presenter, and then the canvas is left alone.
  if (engine::World::HasCurrent())
    if (GameObject* root = canvas_) root->world().Destroy(root);
}

void UiAdPresenter::ShowFullScreen(const Playback& p) {
  if (!overlay_) return;
  title_->text = p.network + " test ad";
  format_->text = FormatName(p.format);
  // Set before the overlay appears, so the previous ad's count is not seen.
  SetCountdown(p.seconds);
  overlay_->SetActive(true);
}

void UiAdPresenter::SetCountdown(float secondsLeft) {
  if (!countdown_) return;
  // Rounded up, so 14.2 reads "15 s" and 0.3 still reads "1 s"; the closing text comes only at 0.
  int s = static_cast<int>(std::ceil(secondsLeft));
  countdown_->text = s > 0 ? std::to_string(s) + " s" : "Done - close to continue";
}

void UiAdPresenter::HideFullScreen() {
  if (overlay_) overlay_->SetActive(false);
}

void UiAdPresenter::ShowBanner(const std::string& network, float heightPixels) {
  if (!banner_) return;
  bannerText_->text = network + " test banner";
  if (heightPixels > 0) {
    auto* rt = banner_->GetComponent<RectTransform>();
    auto* canvas = canvas_->GetComponent<engine::Canvas>();
    // Sizes are in canvas units: 150 pixels at a scale factor of 1.5 become 100.
    rt->SetSizeDelta({0, heightPixels / canvas->scaleFactor()});
  }
  banner_->SetActive(true);
}

void UiAdPresenter::HideBanner() {
  if (banner_) banner_->SetActive(false);
}

// Settings are layered: the simulator's present ones, then the default file, then the overrides,
// each replacing only the keys it names. A file with rewarded_seconds 30 and an override of viewer
// "close" gives both. Without withWidgets the presenter stays as it was.
void SetUpSimulatedAds(const nlohmann::json& overrides, bool withWidgets) {
  AdSimulator& sim = AdSimulator::Get();
  AdBehaviour b = LoadAdBehaviourFile(DefaultAdBehaviourPath(), sim.behaviour());
  sim.SetBehaviour(ParseAdBehaviour(overrides, std::move(b)));
  if (withWidgets) sim.SetPresenter(std::make_unique<UiAdPresenter>());
}

}  // namespace sdk
