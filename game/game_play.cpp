#include "game/game_play.h"

#include <limits>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "analytics/ga_wrapper.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics3d.h"
#include "engine/platform/clock.h"
#include "engine/platform/random.h"
#include "fx/camera_shake.h"
#include "fx/vibrator.h"
#include "game/game.h"
#include "game/level_manager.h"
#include "game/user.h"
#include "rope/board_builder.h"
#include "rope/pin.h"
#include "rope/rope3d.h"
#include "rope/rope_socket.h"
#include "rope/stage.h"
#include "ui/screens/fail_screen.h"
#include "ui/screens/game_screen.h"
#include "ui/skin_board.h"
#include "ui/skin_manager.h"
#include "ui/ui_manager.h"

namespace {
constexpr float kMaxRay = std::numeric_limits<float>::max();

::GameScreen* Hud() {
  UIManager* ui = UIManager::Instance;
  return ui ? ui->GameScreen.get() : nullptr;
}

void SetGroundQueue(engine::MeshRenderer* ground) {
  if (!ground) return;
  if (engine::MaterialRef m = ground->sharedMaterial()) m->renderQueue = 2020;
}
}  // namespace

void GamePlay::Awake() {
  if (GamePlay* live = Instance; live && live != this) {
    duplicate_ = true;
    world().Destroy(gameObject());
    return;
  }
  world().KeepAcrossScenes(gameObject());
  Instance = this;
  GameState = ::GameState::Hall;
  engine::Random::InitState(engine::Clock::Now().millisecond);
  GGame::Game::User().Init();
  GGame::Game::LevelManager().Init();
  GGame::Game::SkinManager().Init();
  m_KnobLayerMask = engine::Layers::GetMask({"Knob"});
  m_groundLayerMask = engine::Layers::GetMask({"Ground"});
  m_socketLayerMask = engine::Layers::GetMask({"Socket"});
  SetGroundQueue(Ground);
}

void GamePlay::Start() {
  if (duplicate_) return;
  SetGroundQueue(Ground);
  ResetGame(true);
  EnterGameState();
  if (GAWrapper* ga = GAWrapper::Instance) ga->DE_Enter();
}

void GamePlay::LateUpdate() {
  if (duplicate_ || GameState != ::GameState::Gaming) return;
  if (Rope3D* rope = landing_; rope && rope->KnobSettled()) {
    landing_.reset();
    DropOnSocket(rope);
  }
  playSeconds_ += world().time().deltaTime;
  RefreshTally(false);
}

void GamePlay::RefreshTally(bool won) {
  const BoardTally last = tally_;
  tally_ = TallyBoard(Stage, playSeconds_, won);
  // Written when the board's count moves, so a value set from outside stands until then.
  if (tally_.progress != last.progress) SetProgress(tally_.progress);
  if (tally_.score != last.score) SetScore(tally_.score);
}

void GamePlay::OnDestroy() {
  if (Stage) world().Destroy(Stage->gameObject());
}

void GamePlay::SetScore(int32_t v) {
  m_score = v;
  if (UIManager* ui = UIManager::Instance) ui->SetScore(v);
}

void GamePlay::SetProgress(float p) {
  m_progress = p;
  if (::GameScreen* hud = Hud()) hud->SetProgresss(p);
}

void GamePlay::ResetGame(bool /*isHall*/) {
  SetGroundQueue(Ground);
  SetScore(0);
  tally_ = {};
  playSeconds_ = 0;
  world().time().timeScale = 1;
  currentRope_.reset();
  landing_.reset();
  ::User& user = GGame::Game::User();
  currentLevel_ = user.LevelNum();
  SetProgress(0);
  if (::Stage* old = Stage) {
    old->gameObject()->SetActive(false);
    world().Destroy(old->gameObject());
  }
  Stage.reset();

  // A board that cannot be built leaves the ground empty with the HUD up: the player can
  // still restart or skip, and the log names the file and what is wrong with it.
  const std::string path = GGame::Game::LevelManager().GetStagePath(currentLevel_);
  std::string fault;
  engine::PrefabRef prefab =
      LoadStage ? LoadStage(path, &fault) : board::LoadStagePrefab(path, &fault);
  if (!prefab) {
    engine::Log::Error("ResetGame: cannot load board " + path + ": " +
                       (fault.empty() ? "no such board" : fault));
  } else if (engine::GameObject* copy = engine::Instantiate(prefab)) {
    Stage = copy->GetComponent<::Stage>();
    if (!Stage) {
      engine::Log::Error("ResetGame: board " + path + " has no Stage on its root");
      world().Destroy(copy);
    }
  }
  // Every new board wears the current skin.
  if (::Stage* s = Stage) ApplySkinToStage(GGame::Game::SkinManager().CurrentSkin(), *s);

  if (::GameScreen* hud = Hud())
    if (engine::GameObject* guide = hud->Guide) guide->SetActive(user.LevelNum() < 2);
}

void GamePlay::EnterGameState() {
  GameState = ::GameState::Gaming;
  if (UIManager* ui = UIManager::Instance) {
    ui->ShowGameUI();
    ui->ResetGameScreen(currentLevel_, Progress(), Score());
  }
  if (::GameScreen* hud = Hud()) {
    hud->OnGameStart();
    hud->UpdateSkipButton();
  }
  world().time().timeScale = 1;
  if (GAWrapper* ga = GAWrapper::Instance) ga->OnProgressionStart(currentLevel_);
}

void GamePlay::EnterResultState(bool /*isSucc*/, bool /*arrive*/) {
  if (GameState == ::GameState::Result) return;
  GameState = ::GameState::Result;
  LetGoInPlace();
  IsNewRecord = false;
  ::User& user = GGame::Game::User();
  if (user.BestScore.Value() < Score()) {
    user.BestScore.SetValue(Score());
    IsNewRecord = true;
  }
  if (UIManager* ui = UIManager::Instance) ui->ShowResultUI();
}

void GamePlay::Play() {
  ResetGame(false);
  EnterGameState();
}

void GamePlay::Restart() {
  ResetGame(true);
  EnterGameState();
}

void GamePlay::NextLevel() {
  ResetGame(true);
  EnterGameState();
}

void GamePlay::Revive() {
  EnterGameState();
}

void GamePlay::GameSuccess() {
  if (GameState == ::GameState::Result) return;
  // The rope just dropped and the speed bonus count before the best score is compared.
  RefreshTally(true);
  Vibrator::VibratorMedium();
  EnterResultState(false, false);
  StartRoutine(SuccessSequence());
}

void GamePlay::GameFail(bool arrive) {
  if (GameState == ::GameState::Result) return;
  Vibrator::Vibrate();  // the device's default buzz, unless the player turned vibration off
  EnterResultState(false, false);
  StartRoutine(FailSequence(arrive));
}

engine::Routine GamePlay::SuccessSequence() {
  co_await engine::WaitSeconds{0.2f};
  ::User& user = GGame::Game::User();
  user.SetLevelNum(NextLevelNum(user.LevelNum()));
  if (UIManager* ui = UIManager::Instance) ui->ShowSuccScreen();
  if (GAWrapper* ga = GAWrapper::Instance) {
    ga->OnProgressionComplete(currentLevel_);
    ga->PE_ResetClickCount(currentLevel_, ResetCount);
  }
  ResetCount = 0;
  engine::Log::Info("Pass Level :" + std::to_string(currentLevel_));
}

engine::Routine GamePlay::FailSequence(bool arrive) {
  engine::Ptr<CameraShake> shake = GameCamera ? GameCamera->GetComponent<CameraShake>() : nullptr;
  if (shake) shake->ShakeIt();
  co_await engine::WaitSeconds{0.3f};
  while (shake && shake->Flash && shake->Flash->gameObject()->activeSelf())
    co_await engine::WaitFrame{};
  if (UIManager* ui = UIManager::Instance) ui->ShowFailUI();
  if (FailScreen* fail = FailScreen::Instance) {
    fail->IsArrive = arrive;
    Ads* ads = Ads::Instance;
    const bool canRevive = ads && ads->IsRewardedVideoReady(AdPlacement::ReviveReward) && !arrive;
    fail->Show(canRevive);
  }
  if (GAWrapper* ga = GAWrapper::Instance) ga->OnProgressionFailScore(currentLevel_);
}

bool GamePlay::GroundPoint(engine::Vec2& out) const {
  engine::Camera* cam = GameCamera;
  if (!cam) return false;
  const engine::Ray ray = cam->ScreenPointToRay(engine::Input::PointerPosition());
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray, hit, kMaxRay, m_groundLayerMask)) return false;
  out = {hit.point.x, hit.point.y};
  return true;
}

void GamePlay::OnPointerDown(const engine::PointerEventData&) {
  if (GameState == ::GameState::Result) return;
  if (GameState == ::GameState::Hall) {
    ResetGame(false);
    EnterGameState();
  }
  if (::GameScreen* hud = Hud())
    if (engine::GameObject* guide = hud->Guide) guide->SetActive(false);
  currentRope_.reset();
  landing_.reset();  // a new press is a new gesture
  engine::Vec2 p;
  if (!GroundPoint(p)) return;
  m_lastMousePos = p;
  // Where knobs overlap, the one whose centre is nearest the finger is meant.
  const auto hits = engine::Physics2D::RaycastAll(p, engine::Vec2{0, 0}, kMaxRay, m_KnobLayerMask);
  Rope3D* best = nullptr;
  float bestDist = kMaxRay;
  for (const engine::RaycastHit2D& h : hits) {
    Rope3D* rope = h.collider->gameObject()->GetComponent<Rope3D>();
    if (!rope) continue;
    const engine::Vec3 c = rope->transform()->position();
    const float d = (engine::Vec2{c.x, c.y} - p).Length();
    if (d < bestDist) {
      bestDist = d;
      best = rope;
    }
  }
  if (!best) return;
  currentRope_ = best;
  best->StartMove();
}

void GamePlay::OnDrag(const engine::PointerEventData&) {
  Rope3D* rope = currentRope_;
  if (!rope) return;
  engine::Vec2 p;
  if (!GroundPoint(p)) return;
  rope->Move(p - m_lastMousePos);
  m_lastMousePos = p;
}

// A knob let go while it still trails a quick finger is dropped where it comes to rest (the
// finger's last place, as far as walls let it), once it gets there: judged where it was at the
// release, a flick onto the socket would leave the knob sitting on it without coming home.
void GamePlay::OnPointerUp(const engine::PointerEventData&) {
  if (Rope3D* rope = currentRope_) {
    ++releases_;
    if (rope->KnobSettled())
      DropOnSocket(rope);
    else
      landing_ = rope;
  }
  currentRope_.reset();
}

// The player did not let go, so the socket is not asked: a knob carried there by the finger
// would otherwise go home from under a popup. A rope already let go (landing_) keeps its drop.
void GamePlay::LetGoInPlace() {
  if (Rope3D* rope = currentRope_) rope->StopMove();
  currentRope_.reset();
}

void GamePlay::DropOnSocket(Rope3D* rope) {
  engine::Ray ray;
  ray.origin = rope->transform()->position() + engine::Vec3{0, 0, 1} * 2.0f;
  ray.direction = {0, 0, -1};
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray, hit, kMaxRay, m_socketLayerMask)) return;
  RopeSocket* own = rope->StartHole ? rope->StartHole->Socket.get() : nullptr;
  if (own && hit.collider->gameObject() == own->gameObject())
    rope->OnEnterSocket(hit.collider->transform()->position());
}
