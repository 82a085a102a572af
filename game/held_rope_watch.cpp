#include "game/held_rope_watch.h"

#include "game/game_play.h"
#include "rope/rope3d.h"

HeldRopeWatch::Change HeldRopeWatch::Look(const GamePlay& play) {
  Change c;
  Rope3D* held = play.CurrentRope();
  // Releases before the first look are not ours to hear.
  const bool letGo = looked_ && play.Releases() != releases_;
  if (letGo) c.released = held_;
  // Let go and taken up again between two looks is a new pick, of the same rope or another.
  if (held && (held != held_.get() || letGo)) c.picked = held;
  held_ = held;
  releases_ = play.Releases();
  looked_ = true;
  return c;
}
