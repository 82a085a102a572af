#pragma once
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/sim/sim_runner.h"
#include "app/sim/sim_script.h"
#include "engine/math/vec.h"
#include "rope/board_data.h"

class Rope3D;

namespace sim {

// A step that cannot be carried out; whoever runs the steps names the step.
struct StepFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The game's main scene driven one step at a time: what `windlass sim` runs a script on, and
// what tools use that play the board themselves (the route solver) with the same finger.
class Session {
 public:
  Session(const Script& script, std::ostream& out);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Builds the world and the scene; once, before any step.
  void Setup(const RunOptions& options);
  // Hands the world to the options' end hook.
  void End(const RunOptions& options);
  // Carries out one step; throws StepFault when it cannot.
  void Do(const Step& step);

  // The solve step's finger, in parts: press the hole's knob; drag it through `path` in short
  // strides, letting the knob settle on each point; release and run 2 more frames.
  // PlayDrag does all three.
  void PressKnob(const std::string& hole);
  void DragThrough(const std::vector<engine::Vec2>& path);
  void ReleaseKnob();
  void PlayDrag(const std::string& hole, const std::vector<engine::Vec2>& path);
  void RunFrames(int count);
  // The rope of the hole with that id on the board in play, or null.
  Rope3D* FindRope(const std::string& hole);
  // The parsed board in play, or null.
  const board::BoardData* board() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
