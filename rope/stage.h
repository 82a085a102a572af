#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
}
class Rope3D;
class Pin;
class RopeSocket;
class RopeHole;

// Sits on the root of every board; lists the board's holes in the order the level-won
// test and the crossing pass walk them.
class Stage : public engine::Component {
 public:
  std::vector<engine::Ptr<RopeHole>> Holes;
};

// One coloured hole: its body, its rope, its own pins and its socket.
class RopeHole : public engine::Component {
 public:
  engine::Ptr<engine::MeshRenderer> Visual;
  engine::Ptr<Rope3D> Rope;
  std::vector<engine::Ptr<Pin>> Pins;
  engine::Ptr<RopeSocket> Socket;
};
