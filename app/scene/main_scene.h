#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "game/game_play.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class UIManager;

namespace app {

// The designer's values for the main scene, in one place.
struct SceneDesign {
  // Game camera: straight above the board centre, looking down -z.
  engine::Vec3 cameraPosition{0, 0, 10.5f};
  float cameraFieldOfView = 60;  // vertical: frames a 6 x 10.6 board on a 9:16 screen
  float shakeAmount = 1.5f;      // degrees of yaw at the start of a fail shake
  float shakeDuration = 0.5f;
  // Light from the upper left and above, warm white: its forward axis runs toward the
  // lower right and down into the board (the board faces +z).
  engine::Vec3 lightEuler{33, 147, 0};
  engine::Color lightColor{1.0f, 0.96f, 0.9f, 1};
  float lightIntensity = 1.1f;
  // Ground: the dark frame drawn round the board under the whole view (pointer rays meet the
  // board's own plane, not this).
  engine::Vec2 groundSize{14, 24};
  engine::Color groundColor{0.18f, 0.2f, 0.25f, 1};
  // Colours of invalid pieces.
  engine::Color invalidColor{1, 0, 0, 1};
  // UI canvas.
  engine::Vec2 canvasSize{1080, 1920};
  float canvasMatch = 0.5f;
  int levelFontSize = 64;  // "LEVEL 123" fits the top bar
};

struct MainSceneOptions {
  SceneDesign design;
  // Where boards come from; empty: the resources module.
  GamePlay::StageLoader loadStage;
};

// What the composed scene exposes to its host (front end, simulator, tests).
struct MainScene {
  engine::Camera* camera = nullptr;
  engine::GameObject* ground = nullptr;
  GamePlay* gamePlay = nullptr;
  UIManager* ui = nullptr;
};

// Composes the game's one scene in the current world: camera with its shake and flash, light,
// ground, gameplay controller, screens with the input surface and popup templates, ads,
// banner, analytics and haptics. Creation hooks run now; the first frame starts the game.
MainScene BuildMainScene(const MainSceneOptions& options = {});

}  // namespace app
