/*
 * Keeps a list of named states and one current index, and turns elapsed time into a normalized
 * position for the state's function. Play and Start go through Enter, which applies the look at
 * once, and stamp the frame so that Update skips it. Later frames go through Advance, which wraps
 * looping states and finishes the others once.
 */
#include "engine/ui/animator.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {
const std::string kNoState;
constexpr float kEndTolerance = 1e-5f;
}  // namespace

void Animator::AddState(std::string name, float length, Apply apply, bool loop) {
  for (State& s : states_)
    if (s.name == name) {
      // Replacing in place keeps the state's index, so current_ still points at the right entry.
      s = {std::move(name), length, std::move(apply), loop};
      return;
    }
  states_.push_back({std::move(name), length, std::move(apply), loop});
}

const Animator::State* Animator::Find(const std::string& name) const {
  for (const State& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

bool Animator::HasState(const std::string& name) const {
  return Find(name) != nullptr;
}

const std::string& Animator::currentState() const {
  return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNoState;
}

bool Animator::IsInState(const std::string& name) const {
  return current_ >= 0 && currentState() == name;
}

float Animator::currentLength() const {
  return current_ >= 0 ? states_[static_cast<size_t>(current_)].length : 0.0f;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  const State* s = Find(state);
  if (!s || layer < -1 || layer > 0) {
    Log::Warning("Animator: no state \"" + state + "\" on layer " + std::to_string(layer));
    return;
  }
  playFrame_ = world().time().frameCount;
  Enter(*s, std::isnan(normalizedTime) ? 0.0f : Clamp01(normalizedTime));
}

void Animator::Enter(const State& s, float t) {
  // The index comes from pointer distance, so `s` must be an element of states_ itself, not a
  // copy.
  current_ = static_cast<int>(&s - states_.data());
  normalized_ = s.loop && t >= 1 ? 0.0f : t;
  // A state entered at its end has nothing left to play: no end notification.
  ended_ = !s.loop && normalized_ >= 1;
  if (s.apply) s.apply(normalized_);
}

void Animator::Start() {
  if (current_ >= 0 || states_.empty()) return;
  const State* s = defaultState.empty() ? &states_.front() : Find(defaultState);
  if (!s) return;
  playFrame_ = world().time().frameCount;
  Enter(*s, 0);
}

void Animator::Update() {
  const Time& t = world().time();
  if (current_ < 0 || t.frameCount == playFrame_) return;
  Advance((updateUnscaled ? t.unscaledDeltaTime : t.deltaTime) * speed);
}

void Animator::Advance(float dt) {
  const State& s = states_[static_cast<size_t>(current_)];
  // Only Enter clears ended_, so a finished state stays put even if speed turns negative.
  if (ended_ || dt == 0) return;
  // A 2 second state given 0.5 seconds moves by 0.25. Without a length there is nothing to divide
  // by, so it takes a whole step in the direction of time.
  float step = s.length > 0 ? dt / s.length : (dt > 0 ? 1.0f : -1.0f);
  float n = normalized_ + step;
  if (s.loop) {
    // Floor wraps backwards play as well: 0.1 - 0.3 = -0.2, and subtracting floor's -1 gives 0.8.
    n -= std::floor(n);
  } else {
    // Float steps that land a hair short of the end still finish the state.
    n = n >= 1 - kEndTolerance ? 1.0f : Clamp01(n);
  }
  normalized_ = n;
  int index = current_;
  // The name is copied first because the look function may change the state list.
  std::string name = s.name;
  bool finished = !s.loop && n >= 1;
  if (finished) ended_ = true;
  if (s.apply) s.apply(n);
  // The look function may have played another state; then this one ended unseen.
  if (finished && current_ == index && playFrame_ != world().time().frameCount)
    onStateEnd.Invoke(name);
}

}  // namespace engine
