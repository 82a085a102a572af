#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace engine {

// One sound effect for the front end to play once.
struct SoundRequest {
  std::string name;
  float volume = 1;  // already multiplied by the master volume
  float pitch = 1;   // playback speed: 2 is an octave up (and half as long)
};

// Per-world audio state behind the static Audio calls.
class AudioState final : public Service {
 public:
  // Requests nobody drains (headless runs) are dropped beyond this many, oldest first.
  static constexpr size_t kMaxPending = 64;
  float masterVolume = 1;
  std::vector<SoundRequest> pending;
  std::string music;  // the loop asked for now, "" for none
};

// Master volume and one-shot sound effects for the current world. Headless, requests
// simply wait in a short queue that nobody plays.
class Audio {
 public:
  // Clamped to 0..1 (NaN counts as 0).
  static void SetMasterVolume(float volume);
  static float MasterVolume() { return State().masterVolume; }
  // Asks for the named sound once; nothing is queued while the volume is 0. `pitch` is
  // clamped to 0.25..4 (NaN counts as 1).
  static void PlayOneShot(std::string_view name, float volumeScale = 1, float pitch = 1);
  // Everything asked for since the last drain, in order; the queue is left empty.
  static std::vector<SoundRequest> DrainRequests();
  // The music loop that should play now ("" for none), at the master volume; the front end
  // fades between loops when it changes. Asked for whatever the volume: it is a state, not
  // a request, and sound switched on again picks it up.
  static void SetMusic(std::string_view name) { State().music = std::string(name); }
  static const std::string& Music() { return State().music; }

 private:
  static AudioState& State() { return World::Current().Get<AudioState>(); }
};

}  // namespace engine
