#pragma once
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace engine {
class MeshRenderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

// What each kind of piece on a board looks like, so a player tells them apart at a glance:
// coloured pegs to wind, grey bolts to avoid, striped hazard blocks, low rails of the board's
// rim, a knob with a white grip ring, open rings to drop into. The builder adds the colliders
// and records; everything here only draws. Every piece gets a soft shadow on the plate.
namespace board {

// The raised frame along the edge of the plate: kRimWidth of it lies on the ground, inside
// the ground rectangle, where pieces must stay clear of it (`windlass levels check` refuses a
// board whose pieces overlap it); the rest stands outside the ground.
inline constexpr float kRimWidth = 0.1f;
inline constexpr float kRimOutside = 0.12f;
inline constexpr float kRimHeight = 0.18f;  // above the board plane

// The body of a pin (the Pin's Visual) under `pin`, its shadow, and for an own pin the halo
// it shows while lit. `radius` is the drawn radius in the pin object's own units.
struct PinParts {
  engine::MeshRenderer* body = nullptr;
  engine::SpriteRenderer* glow = nullptr;  // none for a foreign pin, which is never lit
};
PinParts DressPin(engine::Transform* pin, float radius, float height, engine::Color color,
                  const char* materialName, bool foreign);

// The knob: a puck in the rope's colour (the rope recolours it) with a white grip ring.
engine::MeshRenderer* DressKnob(engine::Transform* knob, float radius, engine::Color color);

// An obstacle's body (recoloured when touched) under hazard stripes; a box or a round one.
engine::MeshRenderer* DressBoxObstacle(engine::Transform* piece, engine::Vec2 size);
engine::MeshRenderer* DressRoundObstacle(engine::Transform* piece, float radius);

// Walls: low rails in the rim's material, a box or a polyline (points in `piece`'s space).
void DressBoxWall(engine::Transform* piece, engine::Vec2 size);
void DressPolylineWall(engine::Transform* piece, const std::vector<engine::Vec2>& points);

// The socket's ring and its tinted floor; `radius` is the knob's.
void DressSocket(engine::Transform* socket, float radius, engine::Color color);

// The raised rim round the plate, whose ground spans [min, max] in `board`'s space.
void DressRim(engine::Transform* board, engine::Vec2 min, engine::Vec2 max);

}  // namespace board
