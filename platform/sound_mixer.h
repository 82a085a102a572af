#pragma once
#include <map>
#include <string>
#include <vector>

namespace platform {

// Mixes one-shot voices into mono float samples. Not thread-safe by itself: the audio
// device locks around Play and Mix.
class SoundMixer {
 public:
  explicit SoundMixer(std::map<std::string, std::vector<float>> sounds)
      : sounds_(std::move(sounds)) {}

  // Starts the named sound at `volume` (0..1), `pitch` times as fast as recorded (higher
  // and shorter). An unknown name is logged once and ignored.
  void Play(const std::string& name, float volume, float pitch = 1);
  void StopAll() { voices_.clear(); }
  // Adds every voice into `out` (overwritten), clipped to -1..1; finished voices go.
  void Mix(float* out, int frames);
  size_t voiceCount() const { return voices_.size(); }
  bool Has(const std::string& name) const { return sounds_.count(name) > 0; }

 private:
  struct Voice {
    const std::vector<float>* samples;
    double at = 0;  // position in samples; steps by the pitch
    double step = 1;
    float volume = 1;
  };
  static constexpr size_t kMaxVoices = 16;
  std::map<std::string, std::vector<float>> sounds_;
  std::vector<Voice> voices_;
  std::vector<std::string> warned_;
};

}  // namespace platform
