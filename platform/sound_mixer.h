#pragma once
#include <map>
#include <string>
#include <vector>

namespace platform {

// The game's sound effects, made at start (no sample files), by the names the game asks
// for through engine::Audio::PlayOneShot:
//   "click"  a soft wooden click: a rope winds a pin;
//   "chime"  a bright three-note chime: a board is won;
//   "tap"    a short muted tap: a button is pressed.
std::map<std::string, std::vector<float>> SynthesiseSounds(int sampleRate);

// Mixes one-shot voices into mono float samples. Not thread-safe by itself: the audio
// device locks around Play and Mix.
class SoundMixer {
 public:
  explicit SoundMixer(std::map<std::string, std::vector<float>> sounds)
      : sounds_(std::move(sounds)) {}

  // Starts the named sound at `volume` (0..1). An unknown name is logged once and ignored.
  void Play(const std::string& name, float volume);
  void StopAll() { voices_.clear(); }
  // Adds every voice into `out` (overwritten), clipped to -1..1; finished voices go.
  void Mix(float* out, int frames);
  size_t voiceCount() const { return voices_.size(); }
  bool Has(const std::string& name) const { return sounds_.count(name) > 0; }

 private:
  struct Voice {
    const std::vector<float>* samples;
    size_t at = 0;
    float volume = 1;
  };
  static constexpr size_t kMaxVoices = 16;
  std::map<std::string, std::vector<float>> sounds_;
  std::vector<Voice> voices_;
  std::vector<std::string> warned_;
};

}  // namespace platform
