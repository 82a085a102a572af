#include "app/scene/play_screens.h"

#include <memory>

#include "app/scene/main_scene.h"
#include "app/scene/ui_kit.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/screens/fail_screen.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/revive_screen.h"
#include "ui/screens/succ_screen.h"

namespace app {

using engine::GameObject;
using namespace ui_kit;

GameScreen* BuildGameScreen(GameObject* canvas, const SceneDesign& d) {
  GameObject* hud = Stretch("GameScreen", canvas);
  auto* gameScreen = hud->AddComponent<GameScreen>();
  gameScreen->LevelText = Label(hud, "LevelText", {0.5f, 1}, {0, -160}, "LEVEL 1", d.levelFontSize);
  GameObject* skip = ButtonAt(hud, "SkipButton", {1, 1}, {-140, -160}, {200, 120}, kAlt);
  skip->SetActive(false);
  gameScreen->SkipButton = skip;
  GameObject* guide = Panel("Guide", hud, {0.5f, 0.2f}, {0, 0}, {600, 120});
  Fill(guide, {1, 1, 1, 0.85f}, false);
  Label(guide, "GuideText", {0.5f, 0.5f}, {0, 0}, "Drag the knob to its socket", 48);
  gameScreen->Guide = guide;
  return gameScreen;
}

engine::PrefabRef FailScreenTemplate() {
  return std::make_shared<engine::Prefab>("FailScreen", [] {
    GameObject* root = PopupRoot("FailScreen");
    auto* s = root->AddComponent<FailScreen>();
    Label(root, "Title", {0.5f, 0.7f}, {0, 0}, "LEVEL FAILED", 90);
    s->BtnRestart = ButtonAt(root, "BtnRestart", {0.5f, 0.35f}, {0, 0}, {520, 160}, kGo);
    s->BtnRevive = ButtonAt(root, "BtnRevive", {0.5f, 0.45f}, {0, 0}, {520, 160}, kAlt);
    return root;
  });
}

engine::PrefabRef SuccScreenTemplate() {
  return std::make_shared<engine::Prefab>("SuccScreen", [] {
    GameObject* root = PopupRoot("SuccScreen");
    root->AddComponent<SuccScreen>();
    Label(root, "LevelText", {0.5f, 0.7f}, {0, 0}, "LEVEL PASSED!", 90);
    ButtonAt(root, "BtnNext", {0.5f, 0.35f}, {0, 0}, {520, 160}, kGo);
    return root;
  });
}

engine::PrefabRef ReviveScreenTemplate() {
  return std::make_shared<engine::Prefab>("ReviveScreen", [] {
    GameObject* root = PopupRoot("ReviveScreen");
    root->AddComponent<ReviveScreen>();
    return root;
  });
}

engine::PrefabRef ResultFxTemplate() {
  return nullptr;
}

}  // namespace app
