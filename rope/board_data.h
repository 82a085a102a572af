#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"

// A board file parsed and checked, before anything is built from it. The format is
// described in docs/boards.md.
namespace board {

inline constexpr const char* kFormat = "windlass-board/1";

struct Box {
  engine::Vec2 center;
  engine::Vec2 size;
  float angle = 0;  // degrees, counter-clockwise
};

struct Circle {
  engine::Vec2 center;
  float radius = 0;
};

struct Wall {
  bool isBox = true;
  Box box;
  std::vector<engine::Vec2> segments;  // a polyline when !isBox
};

struct ObstacleDef {
  std::string id;
  bool isCircle = false;
  Box box;
  Circle circle;
};

struct PinDef {
  std::string id;
  engine::Vec2 at;
  float radius = 0.35f;  // the circle ropes wind around
};

struct HoleDef {
  std::string id;
  engine::Color color;
  engine::Vec2 start;   // where the rope leaves the hole
  engine::Vec2 knob;    // where the knob rests at the start
  engine::Vec2 socket;  // where the knob must be dropped
  std::vector<PinDef> pins;
  // Designer values with defaults that play well.
  engine::Vec2 initOffset{0, 0};
  float moveSpeed = 14.0f;  // knob speed toward the finger, units per second
  float knobRadius = 0.3f;
  float tubeRadius = 0.1f;
};

struct SolutionStep {
  std::string hole;
  std::vector<engine::Vec2> path;  // press at the knob, drag through these, release on the last
};

struct CameraDef {
  engine::Vec2 center;
  float height = 0;  // distance above the board plane
  float fov = 0;     // vertical, degrees
};

struct BoardData {
  std::string name;
  engine::Vec2 groundMin, groundMax;
  std::vector<Wall> walls;
  std::vector<ObstacleDef> obstacles;
  std::vector<HoleDef> holes;
  std::vector<PinDef> pins;  // foreign pins: they belong to no hole
  std::vector<SolutionStep> solution;
  std::optional<CameraDef> camera;
  bool teaching = false;  // a teaching board may be won by a plain drag to the socket
  // The rule this board brings in, one line each, shown once to a player (docs/boards.md).
  std::vector<std::string> hint;

  const HoleDef* FindHole(std::string_view id) const;
};

// Limits that keep a hand-written or hostile file from building something absurd: the
// largest board they allow builds in a few MB and milliseconds (docs/boards.md).
struct Limits {
  static constexpr size_t kMaxBytes = 1 << 20;
  static constexpr float kMaxCoord = 1000.0f;
  static constexpr float kMaxRadius = 50.0f;
  static constexpr size_t kMaxHoles = 16;
  static constexpr size_t kMaxPins = 64;
  static constexpr size_t kMaxPieces = 256;
  static constexpr size_t kMaxPathPoints = 4096;
  // Each wall segment is a scene object of its own: all polylines together, not each.
  static constexpr size_t kMaxWallPoints = 4096;
  // The ground is one lit plate; its side bounds its area (and the builder its cells).
  static constexpr float kMaxGroundSide = 200.0f;
  static constexpr int kMaxGroundCells = 256;  // per side, whatever the ground's size
  // A hint is a few short lines over the board, not a text to read.
  static constexpr size_t kMaxHintLines = 3;
  static constexpr size_t kMaxHintLength = 48;  // bytes a line: what fits the card
};

// Nothing and a message "<file>: <json location>: <fault>" when the text is not a valid board.
std::optional<BoardData> ParseBoard(std::string_view text, std::string_view file,
                                    std::string* error);

}  // namespace board
