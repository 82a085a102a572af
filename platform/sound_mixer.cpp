#include "platform/sound_mixer.h"

#include <algorithm>

#include "engine/log/log.h"

namespace platform {

void SoundMixer::Play(const std::string& name, float volume, float pitch) {
  auto it = sounds_.find(name);
  if (it == sounds_.end()) {
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
      engine::Log::Warning("Sound '" + name + "' does not exist");
      warned_.push_back(name);
    }
    return;
  }
  if (!(volume > 0)) return;
  // Too many at once: the oldest makes room.
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  const double step = pitch > 0 ? pitch : 1.0;
  voices_.push_back({&it->second, 0, step, std::min(volume, 1.0f)});
}

void SoundMixer::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  for (Voice& v : voices_) {
    const std::vector<float>& s = *v.samples;
    const double end = static_cast<double>(s.size());
    // Between two samples the value is read on the straight line joining them; at the
    // recorded pitch every read lands on a sample.
    for (int i = 0; i < frames && v.at < end; ++i, v.at += v.step) {
      const size_t k = static_cast<size_t>(v.at);
      const float frac = static_cast<float>(v.at - static_cast<double>(k));
      const float next = k + 1 < s.size() ? s[k + 1] : 0.0f;
      out[i] += (s[k] + (next - s[k]) * frac) * v.volume;
    }
  }
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  std::erase_if(voices_,
                [](const Voice& v) { return v.at >= static_cast<double>(v.samples->size()); });
}

}  // namespace platform
