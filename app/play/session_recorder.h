#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/math/vec.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace app {

// Writes what a player did as a `windlass sim` script: the clock and stored values the
// session started from, then its presses, drags and releases on the board (as board points),
// its button clicks (by name) and the keys the game answers, each in the frame the game got
// it. The session must step the world by the script's fixed step (Begin's `dt`), one step a
// frame, so that the replay's frames are the session's. With a file, the script is written
// there as the session goes (each time through a temporary file renamed over it), so a crash
// keeps what was played and a failed write never leaves half a script.
class SessionRecorder {
 public:
  // Takes the starting clock and every stored value; call before the scene is built. With
  // `path`, writes the (empty) script there at once: false with the reason when it cannot.
  bool Begin(engine::World& world, std::string path = {}, std::string* error = nullptr,
             float dt = kDt);
  // The remote settings the session was given and their delay (real seconds): the replay
  // gets the same, or its interstitial pacing and banner (and with it the board's framing)
  // would differ. Call once the services are set up.
  void Remote(const std::map<std::string, std::string>& values, double delaySeconds);
  // A pointer event as the front end hands it over (screen pixels, origin bottom-left),
  // before the game sees it. `camera` turns board presses into board points. The pointer
  // that presses first is recorded (the mouse, or a touchscreen's first finger) until it
  // lifts; another one pressing meanwhile is not.
  void Down(engine::Vec2 screen, const engine::Camera* camera, int pointerId = 0);
  void Move(engine::Vec2 screen, const engine::Camera* camera, int pointerId = 0);
  void Up(engine::Vec2 screen, const engine::Camera* camera, int pointerId = 0);
  // A key the game answers (app/scene/game_keys.h), before the game handles it; other
  // keys are not recorded.
  void Key(engine::Key key);
  // Focus lost or the window minimised, before the game pauses for it.
  void Background();

  nlohmann::json Script() const;
  // `bytes`, when given, is set to the size of what was written.
  bool Write(const std::string& path, std::string* error, size_t* bytes = nullptr) const;
  // Writes the whole session to the file given to Begin; false with the reason when the
  // last write failed.
  bool Finish(std::string* error);

  static constexpr float kDt = 1.0f / 60.0f;

 private:
  // Frames played so far: what comes now reaches the game in frame Now() + 1.
  long Now() const;
  // Brings the script to the moment before frame `at` + 1 runs: the frames owed up to it,
  // or, when the last step is an event that runs that very frame, that event made to wait
  // for it instead (several events of one frame, in their order).
  void CatchUp(long at);
  // A pointer event that came at `at` and runs its frame (a click: `frames` of them).
  void Event(nlohmann::json step, long at, long frames = 1);
  void Between(nlohmann::json step);  // handled at once, between two frames
  void Save(bool now);                // to the file; see kBytesPerFrame
  bool BoardPoint(engine::Vec2 screen, const engine::Camera* camera, engine::Vec2* at) const;
  // The name of the button under the pointer, empty when the board (touch surface) or
  // nothing takes it.
  std::string ButtonAt(engine::Vec2 screen) const;

  // Every step is saved at once while the script is small; a long session's script is
  // written again only once a frame for each kBytesPerFrame it holds has passed, so the
  // writing never costs more than that many bytes a frame, however long the session.
  static constexpr size_t kBytesPerFrame = 8192;

  engine::World* world_ = nullptr;
  std::string path_;
  std::string saveError_;  // why the last write to path_ failed
  long savedAt_ = -1;      // framesWritten_ at the last write
  size_t savedBytes_ = 0;  // the size of that write
  nlohmann::json head_ = nlohmann::json::object();
  nlohmann::json steps_ = nlohmann::json::array();
  long startFrame_ = 0;         // the world's frame count at Begin
  long framesWritten_ = 0;      // frames the script runs so far
  bool lastRunsFrame_ = false;  // the last step is an event running frame framesWritten_
  enum class Held { None, Board, Button } held_ = Held::None;
  int pointer_ = 0;  // the pointer held
  std::string button_;
  long buttonAt_ = 0;  // when the held button was pressed
};

}  // namespace app
