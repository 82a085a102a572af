#pragma once
// Templates of the in-play screens: the HUD, the success and fail popups, the unused revive
// popup and the success effect.
#include "engine/core/prefab.h"

namespace engine {
class GameObject;
}
class GameScreen;

namespace app {

struct SceneDesign;

// Builds the resident HUD under the canvas and returns its screen component.
GameScreen* BuildGameScreen(engine::GameObject* canvas, const SceneDesign& d);
engine::PrefabRef SuccScreenTemplate();
engine::PrefabRef FailScreenTemplate();
engine::PrefabRef ReviveScreenTemplate();
// The confetti burst the success screen spawns, coloured by the current skin.
engine::PrefabRef ResultFxTemplate();

}  // namespace app
