#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "game/board_tally.h"
#include "game/game_state.h"

namespace engine {
class Camera;
class MeshRenderer;
struct PointerEventData;
}  // namespace engine
class Rope3D;
class Stage;

// Drives play: owns the game state, builds the board of the stored level, turns pointer
// presses, drags and releases into rope operations and runs the win and loss sequences.
// One per game, kept across scenes, reached through Instance.
class GamePlay : public engine::Component {
 public:
  static inline engine::Ptr<GamePlay> Instance;  // null once it is destroyed

  // Designer values, set when the scene is composed.
  engine::Ptr<engine::Camera> GameCamera;    // carries the CameraShake
  engine::Ptr<engine::MeshRenderer> Ground;  // the board's ground
  engine::PrefabRef ResultParticlePrefab;    // spawned by the success screen
  engine::Color KnobInvaildColor{1, 0, 0, 1};
  engine::Color RopeInvaildColor{1, 0, 0, 1};
  engine::Color PinInvaildColor{1, 0, 0, 1};
  engine::Color ObstacleInvaildColor{1, 0, 0, 1};
  // Where boards come from: the resource path to a template, or null with the fault. Empty:
  // the board files of the assets folder. The simulator swaps it.
  using StageLoader = std::function<engine::PrefabRef(const std::string& path, std::string* fault)>;
  StageLoader LoadStage;

  // Run-time state.
  ::GameState GameState = ::GameState::Hall;
  engine::Ptr<::Stage> Stage;  // the board on screen, null when its file could not be built
  bool IsNewRecord = false;
  int32_t ResetCount = 0;

  int32_t CurrentLevel() const { return currentLevel_; }
  Rope3D* CurrentRope() const { return currentRope_.get(); }
  // How many times the player has let go of a held knob; a knob let go for him (LetGoInPlace)
  // is not counted. HeldRopeWatch tells the two apart with it.
  int32_t Releases() const { return releases_; }

  int32_t Score() const { return m_score; }
  void SetScore(int32_t v);  // also shows it on the HUD
  float Progress() const { return m_progress; }
  void SetProgress(float p);  // also shows it on the HUD
  // The board's ropes home, its score and the seconds it has been played (game time, in
  // play only); Progress and Score follow it from frame to frame and at the win.
  const BoardTally& Tally() const { return tally_; }
  float PlaySeconds() const { return playSeconds_; }

  void ResetGame(bool isHall);
  void EnterGameState();
  void EnterResultState(bool isSucc, bool arrive);
  void Play();
  void Restart();
  void NextLevel();
  void Revive();
  void GameSuccess();
  void GameFail(bool arrive);

  // Pointer handlers: they read the engine's current pointer position, not the event's.
  void OnPointerDown(const engine::PointerEventData& e);
  void OnDrag(const engine::PointerEventData& e);
  void OnPointerUp(const engine::PointerEventData& e);
  // Play stops under the finger (the pause popup, the result): the held rope is let go with
  // its knob where it is and no drop judged, and the rest of that gesture moves nothing.
  void LetGoInPlace();

  int32_t m_KnobLayerMask = 0;
  int32_t m_groundLayerMask = 0;
  int32_t m_socketLayerMask = 0;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void RefreshTally(bool won);
  engine::Routine SuccessSequence();
  engine::Routine FailSequence(bool arrive);
  // The ground point under the pointer, false when the ray misses the ground.
  bool GroundPoint(engine::Vec2& out) const;
  // The release test: a knob over its own rope's socket goes in.
  void DropOnSocket(Rope3D* rope);

  float m_progress = 0;
  int32_t m_score = 0;
  int32_t currentLevel_ = 0;
  engine::Ptr<Rope3D> currentRope_;
  engine::Ptr<Rope3D> landing_;  // let go while its knob was still on the way
  int32_t releases_ = 0;
  engine::Vec2 m_lastMousePos;
  bool duplicate_ = false;
  BoardTally tally_;
  float playSeconds_ = 0;
};
