#include "platform/sound_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace platform {

SoundMixer::SoundMixer(Sounds sounds, int sampleRate, Sounds music)
    : sounds_(std::move(sounds)),
      music_(std::move(music)),
      rate_(sampleRate > 0 ? sampleRate : 44100),
      // The limiter's peak falls back over about 0.15 s.
      release_(static_cast<float>(std::exp(-1.0 / (0.15 * rate_)))) {}

bool SoundMixer::Known(const Sounds& from, const std::string& name) {
  if (from.count(name)) return true;
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    engine::Log::Warning("Sound '" + name + "' does not exist");
    warned_.push_back(name);
  }
  return false;
}

void SoundMixer::Play(const std::string& name, float volume, float pitch) {
  if (!Known(sounds_, name) || !(volume > 0)) return;
  auto last = lastStart_.find(name);
  if (last != lastStart_.end() &&
      static_cast<double>(clock_ - last->second) < kRepeatGapSeconds * rate_)
    return;
  lastStart_[name] = clock_;
  // Too many at once: the oldest makes room.
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  const double step = pitch > 0 ? pitch : 1.0;
  const bool lead = std::find(leads_.begin(), leads_.end(), name) != leads_.end();
  voices_.push_back({&sounds_.at(name), 0, step, std::min(volume, 1.0f), lead});
}

void SoundMixer::SetMusic(const std::string& name, float volume) {
  const float level = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
  if (!loops_.empty() && loops_.back().name == name && loops_.back().target > 0) {
    loops_.back().target = level;
    return;
  }
  for (Loop& l : loops_) l.target = 0;
  if (name.empty() || !Known(music_, name)) return;
  loops_.push_back({name, &music_.at(name), 0, 0, level});
}

void SoundMixer::StopAll() {
  voices_.clear();
  loops_.clear();
  duck_ = 1;
  leadOn_ = false;
}

float SoundMixer::Limit(float x) {
  // A peak follower that jumps up at once and falls back slowly; scaling by ceiling / peak
  // keeps every sample at or under the ceiling without the hard edge of clipping.
  envelope_ = std::max(std::abs(x), envelope_ * release_);
  return envelope_ > kCeiling ? x * (kCeiling / envelope_) : x;
}

void SoundMixer::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  // Down in about 30 ms, back up in about 250 ms.
  const float downStep = static_cast<float>((1.0 - kDuckLevel) / (0.03 * rate_));
  const float upStep = static_cast<float>((1.0 - kDuckLevel) / (0.25 * rate_));
  const float fadeStep = static_cast<float>(1.0 / (kMusicFadeSeconds * rate_));
  for (int i = 0; i < frames; ++i) {
    // Follows whether a lead sounded on the sample before.
    duck_ = leadOn_ ? std::max(kDuckLevel, duck_ - downStep) : std::min(1.0f, duck_ + upStep);
    leadOn_ = false;
    float lead = 0, rest = 0;
    for (Voice& v : voices_) {
      const std::vector<float>& s = *v.samples;
      if (v.at >= static_cast<double>(s.size())) continue;
      // Between two samples the value is read on the straight line joining them; at the
      // recorded pitch every read lands on a sample.
      const size_t k = static_cast<size_t>(v.at);
      const float frac = static_cast<float>(v.at - static_cast<double>(k));
      const float next = k + 1 < s.size() ? s[k + 1] : 0.0f;
      (v.lead ? lead : rest) += (s[k] + (next - s[k]) * frac) * v.volume;
      leadOn_ = leadOn_ || v.lead;
      v.at += v.step;
    }
    for (Loop& l : loops_) {
      l.gain = l.gain < l.target ? std::min(l.target, l.gain + fadeStep)
                                 : std::max(l.target, l.gain - fadeStep);
      rest += (*l.samples)[l.at] * l.gain;
      if (++l.at >= l.samples->size()) l.at = 0;
    }
    out[i] = std::clamp(Limit(lead + rest * duck_), -kCeiling, kCeiling);
  }
  clock_ += frames;
  std::erase_if(voices_,
                [](const Voice& v) { return v.at >= static_cast<double>(v.samples->size()); });
  std::erase_if(loops_, [](const Loop& l) { return l.gain <= 0 && l.target <= 0; });
}

}  // namespace platform
