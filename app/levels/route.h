#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/levels/shapes.h"
#include "engine/math/vec.h"
#include "rope/board_data.h"

// Where a finger goes to lay a rope a chosen way: round which pins, in which order, which way
// round each, and on which side of the pieces it passes. Plain geometry on the board's data;
// the solver plays the paths through the game, which has the last word.
namespace levels {

// The way a rope goes round a pin, as the sign of its swept angle: +1 counter-clockwise.
using Way = int;
inline constexpr Way kCcw = 1, kCw = -1;

// One pin of a route with the way round it.
struct Turn {
  const board::PinDef* pin = nullptr;
  Way way = kCcw;
};

// A piece a finger can pass on either side: a foreign pin, an obstacle or a wall.
struct Piece {
  std::string id;  // "pin d1", "obstacle o1", "wall 2"
  Shape shape;
};

// The side a leg passes a piece on, seen along the leg: +1 left, -1 right.
struct Pass {
  int piece = 0;  // index into Planner::pieces()
  int side = 1;
};

class Planner {
 public:
  explicit Planner(const board::BoardData& b);

  const std::vector<Piece>& pieces() const { return pieces_; }

  // A finger path from `from` to `to` that keeps the knob off walls and pins, through `via`
  // in order. The points after `from`; empty when there is no way through.
  std::vector<engine::Vec2> Free(engine::Vec2 from, engine::Vec2 to,
                                 const std::vector<engine::Vec2>& via = {}) const;

  // The pieces the straight finger line from `from` to `to` passes close to or runs into,
  // nearest first, at most `limit` of them.
  std::vector<int> Near(engine::Vec2 from, engine::Vec2 to, int limit) const;
  // Where a finger goes to pass piece `p` on `side` of the leg from `from` to `to`.
  engine::Vec2 Beside(int p, int side, engine::Vec2 from, engine::Vec2 to) const;

  // The circle the knob goes round a pin on, clear of other walls and pins where it can be.
  float Orbit(const board::PinDef& pin) const;

  // The finger's way to a pin: from `finger`, with the rope's last anchor at `anchor`, to the
  // place beside the pin where the rope starts to wrap it `way` round, and on round the pin
  // until the rope has surely caught. `passes` are the sides it keeps on the way.
  // The points after `finger`; empty when there is no way through.
  std::vector<engine::Vec2> Approach(engine::Vec2 finger, engine::Vec2 anchor, const Turn& t,
                                     const std::vector<Pass>& passes) const;
  // On round `t`'s pin, from `finger` (beside it), to where the rope leaves toward
  // `next` (the next pin's turn, or the socket when none), then to the next place: beside the
  // next pin, or the socket. `previous` is the anchor the rope came from onto `t`.
  std::vector<engine::Vec2> Depart(engine::Vec2 finger, const Turn& t, engine::Vec2 previous,
                                   const std::optional<Turn>& next, engine::Vec2 socket,
                                   const std::vector<Pass>& passes) const;

  // Where the rope of a route touches each pin first and leaves it, pulled tight: `arrive[i]`
  // and `leave[i]` on route[i]'s circle, `wrap[i]` the degrees it goes round, 0..360.
  struct Taut {
    std::vector<engine::Vec2> arrive, leave;
    std::vector<float> wrap;
  };
  static Taut Tighten(engine::Vec2 start, const std::vector<Turn>& route, engine::Vec2 socket);

  // The finger of a naive player: from `knob`, the nearest own pin not yet wound first,
  // `turns` half or whole turns `way` round each, then to the socket.
  std::vector<engine::Vec2> Naive(const board::HoleDef& h, Way way, float turnDegrees) const;

 private:
  bool Clear(engine::Vec2 a, engine::Vec2 b) const;
  float Clearance(engine::Vec2 p) const;
  std::vector<engine::Vec2> Arc(const board::PinDef& pin, float radius, float fromDeg,
                                float sweepDeg) const;
  // The path from `from` to `to` round the solids, without `via`; empty when there is none.
  std::optional<std::vector<engine::Vec2>> Route(engine::Vec2 from, engine::Vec2 to) const;

  engine::Vec2 lo_, hi_;
  std::vector<Shape> solids_;  // what stops the knob: walls and the bodies of every pin
  std::vector<engine::Vec2> nodes_;
  std::vector<Piece> pieces_;
};

}  // namespace levels
