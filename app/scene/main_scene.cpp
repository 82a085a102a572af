#include "app/scene/main_scene.h"

#include <memory>

#include "ads/ads.h"
#include "ads/banner_ad.h"
#include "analytics/analysis.h"
#include "analytics/ga_wrapper.h"
#include "app/scene/board_room.h"
#include "app/scene/ground_frame.h"
#include "app/scene/hall_screens.h"
#include "app/scene/play_screens.h"
#include "app/scene/scene_light.h"
#include "app/scene/ui_kit.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "engine/gfx/loaders.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_check.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/quat.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fx/camera_shake.h"
#include "fx/vibrator.h"
#include "game/register.h"
#include "game/sound_cues.h"
#include "rope/register.h"
#include "ui/level_one_guide.h"
#include "ui/screens/fail_screen.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/guide_screen.h"
#include "ui/screens/main_screen.h"
#include "ui/screens/paused_screen.h"
#include "ui/screens/revive_screen.h"
#include "ui/screens/succ_screen.h"
#include "ui/skin_offer.h"
#include "ui/skin_reward.h"
#include "ui/touch_pad.h"
#include "ui/ui_manager.h"
#include "ui/widgets/coin_ui.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace ui_kit;

engine::Camera* BuildCamera(const SceneDesign& d) {
  GameObject* o = GameObject::Create("GameCamera");
  o->SetTag("MainCamera");
  o->transform()->SetPosition(d.cameraPosition);
  auto* cam = o->AddComponent<engine::Camera>();
  cam->fieldOfView = d.cameraFieldOfView;
  // Boards are framed for a 9:16 screen; a taller one sees more above and below, not less
  // at the sides.
  cam->fitAspect = 9.0f / 16.0f;
  // The flash sits just in front of the near plane and covers the view; hidden until a shake.
  GameObject* flash = GameObject::Create("Flash", o->transform());
  flash->transform()->SetLocalPosition({0, 0, -0.5f});
  auto* sr = flash->AddComponent<engine::SpriteRenderer>();
  // Plain white: the shake's colour tween gives it its fade.
  sr->sprite = engine::Resources::Load<engine::Sprite>("FX/flash");
  sr->size = {4, 4};
  sr->sortingOrder = 100;
  flash->SetActive(false);
  o->AddComponent<BoardRoom>();
  auto* shake = o->AddComponent<CameraShake>();
  shake->Flash = sr;
  shake->shakeAmount = d.shakeAmount;
  shake->shakeDuration = d.shakeDuration;
  return cam;
}

GameObject* BuildGround(const SceneDesign& d) {
  GameObject* o = GameObject::Create("Ground");
  o->SetLayer(engine::Layers::NameToLayer("Ground"));
  // Drawn a little under the board plane, so the board's own ground, holes and sockets
  // (at z = 0 and just below) show on top of it; lit per vertex, one cell per unit.
  o->AddComponent<engine::MeshFilter>();
  auto* frame = o->AddComponent<GroundFrame>();
  frame->Size = d.groundSize;
  frame->Depth = -0.06f;
  auto* mr = o->AddComponent<engine::MeshRenderer>();
  auto mat = std::make_shared<engine::Material>();
  mat->name = "Ground";
  mat->color = d.groundColor;
  mat->perVertexLighting = true;
  mr->SetSharedMaterial(mat);
  return o;
}

UIManager* BuildUi(const SceneDesign& d) {
  GameObject* canvasObj = GameObject::Create("Canvas");
  canvasObj->SetLayer(engine::Layers::NameToLayer("UI"));
  auto* canvas = canvasObj->AddComponent<engine::Canvas>();
  canvas->referenceResolution = d.canvasSize;
  canvas->match = d.canvasMatch;
  canvasObj->AddComponent<engine::RectTransform>();

  // Drawn in child order: the touch surface lowest, popups and the top layer above.
  GameObject* pad = Stretch("TouchPad", canvasObj);
  Fill(pad, {0, 0, 0, 0});
  auto* touchPad = pad->AddComponent<TouchPad>();

  auto* gameScreen = BuildGameScreen(canvasObj, d);

  const HallParts hall = BuildMainScreen(canvasObj);

  GameObject* scoreTips = Stretch("ScoreTipRoot", canvasObj);
  GameObject* popup = Stretch("Popup", canvasObj);
  GameObject* top = Stretch("Top", canvasObj);

  auto* ui = canvasObj->AddComponent<UIManager>();
  ui->CoinUi = hall.coins;
  ui->Top = top->GetComponent<engine::RectTransform>();
  ui->Popup = popup->GetComponent<engine::RectTransform>();
  ui->ScoreTipRoot = scoreTips->GetComponent<engine::RectTransform>();
  ui->MainScreen = hall.mainScreen;
  ui->GameScreen = gameScreen;
  ui->TouchPad = touchPad;
  ui->GuideScreenPrefab = GuideScreenTemplate();
  ui->SuccScreenPrefab = SuccScreenTemplate();
  ui->FailScreenPrefab = FailScreenTemplate();
  ui->ReviveScreenPrefab = ReviveScreenTemplate();
  ui->PausedScreenPrefab = PausedScreenTemplate();
  ui->SkinRewardPrefab = SkinRewardTemplate();
  // Openers of the tutorial and the skin offer (docs/skins.md).
  canvasObj->AddComponent<LevelOneGuide>();
  canvasObj->AddComponent<SkinRewardOffer>();
  return ui;
}

}  // namespace

MainScene BuildMainScene(const MainSceneOptions& options) {
  const SceneDesign& d = options.design;
  // Each layer's registration: loaders for materials, sprites and boards, the ribbon's pins,
  // and the controller plugged into the layers below it.
  engine::RegisterGfxLoaders();
  RegisterRope();
  RegisterGame();
  MainScene scene;
  scene.camera = BuildCamera(d);

  GameObject* light = GameObject::Create("Directional Light");
  light->transform()->SetRotation(engine::Quat::Euler(d.lightEuler));
  auto* l = light->AddComponent<SceneLight>();
  l->color = d.lightColor;
  l->intensity = d.lightIntensity;

  scene.ground = BuildGround(d);
  scene.ui = BuildUi(d);
  // The board is framed below the HUD's top strip (and a hint's card).
  if (auto* room = scene.camera->GetComponent<BoardRoom>(); room && scene.ui->GameScreen) {
    engine::Transform* hud = scene.ui->GameScreen->transform();
    for (const char* piece : {"TopBar", "PauseButton", "ResetButton", "SkipButton", "HomeButton"})
      if (engine::Transform* t = hud->Find(piece))
        room->TopPieces.emplace_back(t->GetComponent<engine::RectTransform>());
    if (engine::Transform* t = hud->Find("HintCard"))
      room->HintCard = t->GetComponent<engine::RectTransform>();
  }

  // Services first, so the controller's start finds them.
  GameObject::Create("GAWrapper")->AddComponent<GAWrapper>();
  GameObject::Create("Analysis")->AddComponent<Analysis>();
  GameObject::Create("Ads")->AddComponent<Ads>();
  GameObject::Create("BannerAd")->AddComponent<BannerAd>();
  GameObject::Create("VibratorAndroid")->AddComponent<VibratorAndroid>();

  // Checked before the controller starts: the board it builds is checked by its builder.
  for (const GameObject* root : engine::World::Current().roots())
    engine::LogSpritesWithoutPicture(*root, "main scene");

  GameObject* playObj = GameObject::Create("GamePlay");
  // Designer fields first: creation hooks run inside AddComponent on an active object.
  playObj->SetActive(false);
  auto* play = playObj->AddComponent<GamePlay>();
  play->GameCamera = scene.camera;
  play->Ground = scene.ground->GetComponent<engine::MeshRenderer>();
  play->KnobInvaildColor = d.invalidColor;
  play->RopeInvaildColor = d.invalidColor;
  play->PinInvaildColor = d.invalidColor;
  play->ObstacleInvaildColor = d.invalidColor;
  play->LoadStage = options.loadStage;
  play->ResultParticlePrefab = ResultFxTemplate();
  playObj->AddComponent<SoundCues>();
  playObj->SetActive(true);
  scene.gamePlay = GamePlay::Instance;
  return scene;
}

}  // namespace app
