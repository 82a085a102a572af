#include "platform/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log/log.h"

namespace platform {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

std::vector<float> Silence(int rate, double seconds) {
  return std::vector<float>(static_cast<size_t>(rate * seconds), 0.0f);
}

// A decaying sine added into `out` from `start` seconds.
void AddTone(std::vector<float>& out, int rate, double start, double freq, double amp,
             double decay) {
  const size_t from = static_cast<size_t>(start * rate);
  for (size_t i = from; i < out.size(); ++i) {
    const double t = static_cast<double>(i - from) / rate;
    const double attack = std::min(1.0, t / 0.004);  // no click at the onset
    out[i] += static_cast<float>(amp * attack * std::exp(-t / decay) * std::sin(kTau * freq * t));
  }
}

// Fades the last few milliseconds so a sound never ends on a step.
void FadeTail(std::vector<float>& s, int rate) {
  const size_t n = std::min(s.size(), static_cast<size_t>(rate * 0.01));
  for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / n;
}

}  // namespace

std::map<std::string, std::vector<float>> SynthesiseSounds(int sampleRate) {
  std::map<std::string, std::vector<float>> out;
  // click: a short knock of two low partials with a touch of filtered noise.
  std::vector<float> click = Silence(sampleRate, 0.09);
  AddTone(click, sampleRate, 0, 1250, 0.22, 0.012);
  AddTone(click, sampleRate, 0, 610, 0.18, 0.02);
  uint32_t seed = 0x9E3779B9u;
  float lp = 0;
  for (size_t i = 0; i < click.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    lp += 0.25f * (noise - lp);
    const double t = static_cast<double>(i) / sampleRate;
    click[i] += static_cast<float>(0.12 * lp * std::exp(-t / 0.006));
  }
  FadeTail(click, sampleRate);
  out["click"] = std::move(click);

  // chime: C6, E6, G6 one after another, each with a quiet octave above.
  std::vector<float> chime = Silence(sampleRate, 1.1);
  const double notes[3] = {1046.5, 1318.5, 1568.0};
  for (int k = 0; k < 3; ++k) {
    AddTone(chime, sampleRate, 0.09 * k, notes[k], 0.2, 0.35);
    AddTone(chime, sampleRate, 0.09 * k, notes[k] * 2, 0.05, 0.18);
  }
  FadeTail(chime, sampleRate);
  out["chime"] = std::move(chime);

  // tap: a quick downward blip.
  std::vector<float> tap = Silence(sampleRate, 0.06);
  double phase = 0;
  for (size_t i = 0; i < tap.size(); ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    const double f = 900 - 4000 * t;
    phase += kTau * f / sampleRate;
    tap[i] =
        static_cast<float>(0.3 * std::min(1.0, t / 0.002) * std::exp(-t / 0.015) * std::sin(phase));
  }
  FadeTail(tap, sampleRate);
  out["tap"] = std::move(tap);
  return out;
}

void SoundMixer::Play(const std::string& name, float volume) {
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
  voices_.push_back({&it->second, 0, std::min(volume, 1.0f)});
}

void SoundMixer::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  for (Voice& v : voices_) {
    const size_t n = std::min(static_cast<size_t>(frames), v.samples->size() - v.at);
    for (size_t i = 0; i < n; ++i) out[i] += (*v.samples)[v.at + i] * v.volume;
    v.at += n;
  }
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  std::erase_if(voices_, [](const Voice& v) { return v.at >= v.samples->size(); });
}

}  // namespace platform
