#pragma once
#include "engine/core/prefab.h"

namespace engine {
class GameObject;
}
class CoinUI;
class MainScreen;

// The main screen, the pause popup, the tutorial guide and the skin offer, as the scene
// composes them on the 1080 x 1920 canvas.
namespace app {

struct HallParts {
  MainScreen* mainScreen = nullptr;
  CoinUI* coins = nullptr;
};

// The resident main screen under `canvas`: title, coin counter, settings button with the
// sound and vibration panel, and the tap-to-play backdrop. Left active, so its sound button
// applies the stored setting on the first frame (the game's start hides the screen).
HallParts BuildMainScreen(engine::GameObject* canvas);

engine::PrefabRef PausedScreenTemplate();
engine::PrefabRef GuideScreenTemplate();
engine::PrefabRef SkinRewardTemplate();

// Picture folder of these screens (tools/hall_icons.py draws them).
inline constexpr const char* kHallIcons = "UI/Hall/";

}  // namespace app
