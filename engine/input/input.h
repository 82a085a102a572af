#pragma once
#include <vector>

#include "engine/core/world.h"
#include "engine/math/vec.h"

namespace engine {

enum class Key {
  Unknown,
  Escape,
  Return,
  Space,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// Per-world pointer and key state behind the static Input calls.
class InputState final : public Service {
 public:
  Vec2 pointerPosition;
  bool pointerHeld = false;

  void QueueKey(Key k) { queued_.push_back(k); }
  bool KeyDown(Key k) const;
  void OnPhase(FramePhase p) override;

 private:
  std::vector<Key> queued_;
  std::vector<Key> down_;  // keys pressed this frame
};

// What the game reads of the pointer and the keyboard, for the current world. The pointer
// follows the pointer events as the event system delivers them.
class Input {
 public:
  // Screen pixels, origin bottom-left.
  static Vec2 PointerPosition() { return State().pointerPosition; }
  static bool PointerHeld() { return State().pointerHeld; }
  // True during the frame whose input phase delivered a press of the key.
  static bool KeyDown(Key k) { return State().KeyDown(k); }
  // The front end queues key presses; they are delivered in the next input phase.
  static void QueueKey(Key k) { State().QueueKey(k); }

 private:
  static InputState& State() { return World::Current().Get<InputState>(); }
};

}  // namespace engine
