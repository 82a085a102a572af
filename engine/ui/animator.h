#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/listeners.h"

namespace engine {

// Plays named states. Each state has a clip length and a function that sets the looks
// for a normalized time (0 at the start, 1 at the end); templates define them in code.
// Time advances in the Update phase (game time, or real time with updateUnscaled); the
// frame in which a state is played does not advance it. One layer.
class Animator final : public Component {
 public:
  using Apply = std::function<void(float normalizedTime)>;
  struct State {
    std::string name;
    float length = 1;  // seconds
    Apply apply;
    bool loop = false;
  };

  float speed = 1;
  bool updateUnscaled = false;
  // Entered at start when nothing was played before; the first state when empty.
  std::string defaultState;
  // Called once with the state's name when a non-looping state reaches its end.
  Listeners<const std::string&> onStateEnd;

  void AddState(std::string name, float length, Apply apply = {}, bool loop = false);
  bool HasState(const std::string& name) const;

  // Enters `state` at `normalizedTime` (clamped to 0..1) and applies it at once; an
  // unknown state logs a warning and changes nothing. `layer` is accepted for -1 and 0.
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0);

  const std::string& currentState() const;
  bool IsInState(const std::string& name) const;
  // 0..1; for a looping state the position within the current loop.
  float normalizedTime() const { return normalized_; }
  // The current state's length in seconds, 0 when none.
  float currentLength() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  const State* Find(const std::string& name) const;
  void Enter(const State& s, float t);
  void Advance(float dt);

  std::vector<State> states_;
  int current_ = -1;
  float normalized_ = 0;
  bool ended_ = false;
  int64_t playFrame_ = -1;
};

}  // namespace engine
