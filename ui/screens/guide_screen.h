#pragma once
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/routine.h"
#include "engine/ui/pointer_events.h"
#include "game/held_rope_watch.h"
#include "ui/ui_screen.h"

// A tutorial popup that lays a hint over the board: a copy of GuidePrefab at the world
// origin with the steps "Step1" and "Step2", each with a pointing "finger". While it is in
// control it takes the presses and releases, passes them on to the gameplay controller and
// hides the current step's finger at the first press. Drags are not passed on.
//
// Our level-one tutorial (LevelOneGuide opens it out of control, so drags reach the board):
// step one points at the knob; the first grab and release of a rope, or a press and
// release on the screen while it is in control, end it (StartStep2), and the second step
// shows the way to the socket, its finger hidden while a rope is held.
class GuideScreen : public UISingletonScreen<GuideScreen>,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler {
 public:
  static inline bool IsEnterGame = false;  // the first step starts without its finger
  engine::PrefabRef GuidePrefab;
  engine::Ptr<engine::GameObject> Guide;
  bool IsDestroyed = false;
  int m_step = 0;

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnPointerClick(const engine::PointerEventData&) override {}
  // Switches the screen's own image, so touches either stop here or reach the board.
  void SetInControl(bool b);
  // Moves on to the second step: the board takes the touches, and 0.2 s later the second
  // step replaces the first.
  void StartStep2();
  engine::Routine FinishStep1();

  // "Step1" or "Step2" under the guide, and its "finger"; null when absent.
  engine::GameObject* Step(int index) const;
  engine::GameObject* Finger(int index) const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetShown(engine::GameObject* o, bool shown) const;
  bool pressed_ = false;  // a press of the current step reached the screen
  HeldRopeWatch held_;
};
