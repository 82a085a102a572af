/*
 * Holds named clips with their own time and speed, and passes normalized times to their look
 * functions. Play marks one clip and stops the others, then stamps the frame so that Update begins
 * advancing on a later one. Callers can reach the clip states directly, so Update and Sample
 * handle every clip marked as playing rather than assuming just one.
 */
#include "engine/ui/clip_player.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/math/mathf.h"

namespace engine {

void ClipPlayer::AddClip(std::string name, float length, Apply apply, bool loop) {
  // Adding a known name replaces its definition but keeps its time, speed and playing flag.
  if (ClipState* s = state(name)) {
    s->length = length;
    s->apply = std::move(apply);
    s->loop = loop;
    return;
  }
  ClipState s;
  s.name = std::move(name);
  s.length = length;
  s.apply = std::move(apply);
  s.loop = loop;
  clips_.push_back(std::move(s));
}

ClipPlayer::ClipState* ClipPlayer::state(const std::string& name) {
  for (ClipState& s : clips_)
    if (s.name == name) return &s;
  return nullptr;
}

ClipPlayer::ClipState* ClipPlayer::defaultState() {
  if (clip.empty()) return clips_.empty() ? nullptr : &clips_.front();
  return state(clip);
}

bool ClipPlayer::Play() {
  ClipState* s = defaultState();
  return s && Play(s->name);
}

bool ClipPlayer::Play(const std::string& name) {
  ClipState* target = state(name);
  if (!target) return false;
  for (ClipState& s : clips_)
    if (&s != target && s.playing) {
      s.playing = false;
      s.time = 0;
    }
  // The time is left alone, so playing a clip that already runs does not restart it.
  target->playing = true;
  playFrame_ = world().time().frameCount;
  return true;
}

void ClipPlayer::Stop() {
  for (ClipState& s : clips_) {
    s.playing = false;
    s.time = 0;
  }
}

void ClipPlayer::Stop(const std::string& name) {
  if (ClipState* s = state(name)) {
    s->playing = false;
    s->time = 0;
  }
}

void ClipPlayer::Sample() {
  for (ClipState& s : clips_)
    if (s.playing && s.apply) s.apply(s.normalizedTime());
}

bool ClipPlayer::isPlaying() const {
  for (const ClipState& s : clips_)
    if (s.playing) return true;
  return false;
}

bool ClipPlayer::IsPlaying(const std::string& name) const {
  for (const ClipState& s : clips_)
    if (s.name == name) return s.playing;
  return false;
}

void ClipPlayer::Update() {
  if (world().time().frameCount == playFrame_) return;
  float dt = world().time().deltaTime;
  // The look function may add clips and reallocate the vector, so each round fetches its clip anew
  // by index.
  for (size_t i = 0; i < clips_.size(); ++i) {
    ClipState& s = clips_[i];
    if (!s.playing) continue;
    s.time += dt * s.speed;
    // Float steps that land a hair short of the end still finish the clip.
    bool finished = !s.loop && s.time >= s.length * (1 - 1e-5f);
    // With length 2, a time of 4.5 wraps to 0.5, and -0.5 wraps to 1.5.
    if (s.loop && s.length > 0) s.time -= std::floor(s.time / s.length) * s.length;
    // A copy is called because the look function may replace this clip or grow the list, which
    // would destroy the stored function while it runs.
    Apply apply = s.apply;
    if (finished) {
      // The clip is stopped and rewound before its last look is applied, so a Play made from that
      // function is not undone afterwards.
      s.playing = false;
      s.time = 0;
      if (apply) apply(1.0f);
    } else if (apply) {
      apply(Clamp01(s.normalizedTime()));
    }
  }
}

}  // namespace engine
