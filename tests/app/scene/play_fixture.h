#pragma once
// The main scene in a fresh world with an in-memory store and boards from a test double.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/scene/main_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/game_play.h"
#include "game/user.h"
#include "rope/board_builder.h"
#include "rope/board_data.h"
#include "rope/stage.h"
#include "ui/touch_pad.h"
#include "ui/ui_manager.h"

namespace testing_support {

struct PlayFixture {
  engine::World world;
  app::MainScene scene;
  std::string lastPath;        // the last board path asked for
  bool boardsMissing = false;  // every load fails
  std::string boardJson;       // when set, every load builds this board file's board
  int loads = 0;

  // `beforeScene` runs in the new world just before the scene is built (e.g. to set how the
  // simulated ad networks behave, which the scene's ads read as they start).
  explicit PlayFixture(std::map<std::string, int> prefs = {},
                       const std::function<void()>& beforeScene = {}) {
    engine::Prefs::Use(engine::PrefStore::Open(":memory:"));
    for (const auto& [k, v] : prefs) engine::Prefs::Store().SetInt(k, v);
    if (beforeScene) beforeScene();
    app::MainSceneOptions o;
    o.loadStage = [this](const std::string& path, std::string* fault) -> engine::PrefabRef {
      lastPath = path;
      ++loads;
      if (boardsMissing) {
        *fault = path + ".json: file not found";
        return nullptr;
      }
      if (!boardJson.empty()) {
        auto data = board::ParseBoard(boardJson, path + ".json", fault);
        return data ? board::BuildPrefab(*data) : nullptr;
      }
      return std::make_shared<engine::Prefab>(path, [] {
        engine::GameObject* root = engine::GameObject::Create("Board");
        root->AddComponent<Stage>();
        return root;
      });
    };
    scene = app::BuildMainScene(o);
  }
  GamePlay& play() { return *GamePlay::Instance; }
  UIManager& ui() { return *UIManager::Instance; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
  }
  // Runs frames until `seconds` of game time have passed since now.
  void Seconds(float seconds) {
    const double end = world.time().time + seconds;
    while (world.time().time < end - 1e-6) world.Step(1.0f / 60.0f);
  }
  int popupCount() const {
    int n = 0;
    for (engine::Transform* t : UIManager::Instance->Popup->transform()->children())
      n += t->gameObject()->destroyPending() ? 0 : 1;
    return n;
  }
};

}  // namespace testing_support
