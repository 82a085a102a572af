#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/vec.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace app {

// Writes what a player did as a `windlass sim` script: the clock and stored values the
// session started from, then its presses, drags and releases on the board (as board points)
// and its button clicks (by name), spaced by the frames that passed between them at the
// script's fixed step.
class SessionRecorder {
 public:
  // Takes the starting clock and every stored value; call before the scene is built.
  void Begin(engine::World& world);
  // A pointer event as the front end hands it over (screen pixels, origin bottom-left),
  // before the game sees it. `camera` turns board presses into board points.
  void Down(engine::Vec2 screen, const engine::Camera* camera);
  void Move(engine::Vec2 screen, const engine::Camera* camera);
  void Up(engine::Vec2 screen, const engine::Camera* camera);
  // The fail key.
  void Fail();

  nlohmann::json Script() const;
  bool Write(const std::string& path, std::string* error) const;

  static constexpr float kDt = 1.0f / 60.0f;

 private:
  void Catch(nlohmann::json step);  // the frames since the last step, then the step
  bool BoardPoint(engine::Vec2 screen, const engine::Camera* camera, engine::Vec2* at) const;
  // The name of the button under the pointer, empty when the board (touch surface) or
  // nothing takes it.
  std::string ButtonAt(engine::Vec2 screen) const;

  engine::World* world_ = nullptr;
  nlohmann::json head_ = nlohmann::json::object();
  nlohmann::json steps_ = nlohmann::json::array();
  long framesWritten_ = 0;
  enum class Held { None, Board, Button } held_ = Held::None;
  std::string button_;
  nlohmann::json pendingMove_;  // the last drag of a frame, written when the next one comes
  long pendingMoveFrame_ = -1;
};

}  // namespace app
