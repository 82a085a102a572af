#pragma once
#include <cstdint>

#include "engine/core/object.h"

class GamePlay;
class Rope3D;

// What became of the rope under the finger since the last look, for listeners that look once
// a frame (the sounds, the level-one guide). A rope no longer held was either let go by the
// player, a drop that the socket judges, or let go for him because play stopped under the
// finger (the pause popup, the result), which is no drop: only the first counts as released.
class HeldRopeWatch {
 public:
  struct Change {
    Rope3D* picked = nullptr;    // taken up since the last look
    Rope3D* released = nullptr;  // let go by the player since the last look
  };
  Change Look(const GamePlay& play);

 private:
  engine::Ptr<Rope3D> held_;
  int32_t releases_ = 0;
  bool looked_ = false;
};
