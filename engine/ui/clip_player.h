#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// The simple clip player: clips by name, each with a length and a function that sets the
// looks for a normalized time. Playing clips advance in the Update phase (game time) while
// the player is enabled; a non-looping clip that reaches its end shows its last frame,
// stops and rewinds. Stop rewinds without changing the looks; Sample shows the playing
// clips at their current times.
class ClipPlayer final : public Component {
 public:
  using Apply = std::function<void(float normalizedTime)>;
  // Per-clip playback state.
  struct ClipState {
    std::string name;
    float length = 1;  // seconds
    Apply apply;
    bool loop = false;
    float time = 0;  // seconds into the clip
    float speed = 1;
    bool playing = false;

    float normalizedTime() const { return length > 0 ? time / length : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length; }
  };

  // Played by Play() with no name; the first clip added when empty.
  std::string clip;

  void AddClip(std::string name, float length, Apply apply = {}, bool loop = false);
  ClipState* state(const std::string& name);
  ClipState* defaultState();

  // Plays the default clip; false when there is none.
  bool Play();
  // Plays `name` from its current time and stops the others; false for an unknown clip.
  bool Play(const std::string& name);
  // Stops every clip and rewinds it.
  void Stop();
  void Stop(const std::string& name);
  void Sample();
  bool isPlaying() const;
  bool IsPlaying(const std::string& name) const;

 protected:
  void Update() override;

 private:
  std::vector<ClipState> clips_;
  int64_t playFrame_ = -1;
};

}  // namespace engine
