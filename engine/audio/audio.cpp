/*
 * Turns sound calls into bounded requests in the current world's AudioState, from which
 * DrainRequests takes them all in one swap.
 */
#include "engine/audio/audio.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

void Audio::SetMasterVolume(float volume) {
  State().masterVolume = std::isnan(volume) ? 0.0f : Clamp01(volume);
}

void Audio::PlayOneShot(std::string_view name, float volumeScale, float pitch) {
  AudioState& s = State();
  // Only the lower end of the scale is bounded: master 0.5 with scale 3 queues a volume of 1.5.
  float v = s.masterVolume * (std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale));
  if (v <= 0) return;
  if (s.pending.size() >= AudioState::kMaxPending) s.pending.erase(s.pending.begin());
  const float p = std::isnan(pitch) ? 1.0f : Clamp(pitch, 0.25f, 4.0f);
  s.pending.push_back({std::string(name), v, p});
}

std::vector<SoundRequest> Audio::DrainRequests() {
  std::vector<SoundRequest> out;
  out.swap(State().pending);
  return out;
}

}  // namespace engine
