// The popups' cards hold what they show: nothing of a card hangs outside it (the pause
// popup's settings gear once floated below its card), and no tall empty band splits it (the
// fail card kept an empty gap where the countdown ring stands when no revive is offered).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/app/scene/ui/screens_fixture.h"
#include "ui/screens/fail_screen.h"
#include "ui/screens/paused_screen.h"

namespace {

using engine::GameObject;
using engine::Rect;

// Every shown graphic under the popup (its full-screen backdrop aside), with its name, on the
// canvas.
std::vector<std::pair<std::string, Rect>> Shown(GameObject* root) {
  std::vector<std::pair<std::string, Rect>> out;
  for (engine::Graphic* g : root->GetComponentsInChildren<engine::Graphic>(false)) {
    if (g->gameObject() == root) continue;
    if (!g->enabled() || !g->gameObject()->activeInHierarchy()) continue;
    if (auto* rt = g->gameObject()->GetComponent<engine::RectTransform>())
      out.emplace_back(g->gameObject()->name(), rt->CanvasRect());
  }
  return out;
}

Rect CardOf(GameObject* popup) {
  return popup->transform()->Find("Card")->GetComponent<engine::RectTransform>()->CanvasRect();
}

void ExpectInside(GameObject* popup, const std::vector<std::pair<std::string, Rect>>& parts) {
  const Rect card = CardOf(popup);
  for (const auto& [name, r] : parts) {
    if (name == "Card") continue;
    EXPECT_GE(r.x, card.x - 0.5f) << name;
    EXPECT_GE(r.y, card.y - 0.5f) << name;
    EXPECT_LE(r.x + r.width, card.x + card.width + 0.5f) << name;
    EXPECT_LE(r.y + r.height, card.y + card.height + 0.5f) << name;
  }
}

// The tallest run of the card's height that no shown part covers.
float LargestEmptyBand(GameObject* popup, const std::vector<std::pair<std::string, Rect>>& parts) {
  const Rect card = CardOf(popup);
  std::vector<std::pair<float, float>> spans;
  for (const auto& [name, r] : parts)
    if (name != "Card") spans.emplace_back(r.y, r.y + r.height);
  std::sort(spans.begin(), spans.end());
  float largest = 0, reached = card.y;
  for (const auto& [lo, hi] : spans) {
    largest = std::max(largest, lo - reached);
    reached = std::max(reached, hi);
  }
  return std::max(largest, card.y + card.height - reached);
}

class PopupLayoutTest : public ScreensTest {};

TEST_F(PopupLayoutTest, ThePausePopupHoldsItsSettingsOpenOrShut) {
  Start(3);
  ui().ShowPausedScreen();
  Step();
  GameObject* popup = PausedScreen::Instance->gameObject();
  ExpectInside(popup, Shown(popup));
  // Opened: the panel slides out of the gear, still on the card.
  GameObject* gear = popup->transform()->Find("Settings/SettingButton")->gameObject();
  gear->GetComponent<engine::Button>()->onClick.Invoke();
  Step(30);
  ExpectInside(popup, Shown(popup));
}

TEST_F(PopupLayoutTest, TheFailCardFitsWhatItShows) {
  struct Case {
    const char* name;
    bool videoReady;
    float seconds;  // after the screen opens
  };
  // With a video the ring counts down beside the revive offer; without one, or once the ring
  // has emptied, the restart button alone.
  for (Case c : {Case{"revive offered", true, 1}, Case{"no video", false, 1},
                 Case{"countdown over", true, 6}}) {
    SCOPED_TRACE(c.name);
    Start(4);
    ad->ready = c.videoReady;
    play().GameFail(false);
    Step(static_cast<int>((1 + c.seconds) * 60));
    ASSERT_TRUE(FailScreen::Instance);
    GameObject* popup = FailScreen::Instance->gameObject();
    const auto parts = Shown(popup);
    ExpectInside(popup, parts);
    EXPECT_LT(LargestEmptyBand(popup, parts), 200) << "an empty gap on the card";
    TearDown();
  }
}

}  // namespace
