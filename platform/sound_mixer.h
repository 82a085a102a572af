#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

// Mixes one-shot voices and a looping music track into mono float samples. Not thread-safe
// by itself: the audio device locks around Play, SetMusic and Mix.
class SoundMixer {
 public:
  using Sounds = std::map<std::string, std::vector<float>>;
  // The loudest a mixed sample gets: a limiter holds the sum of many voices under it.
  static constexpr float kCeiling = 0.9f;
  // A sound asked for again sooner than this after it started is not started again: ten
  // pins wound in a few frames give a few plucks, not a roar.
  static constexpr double kRepeatGapSeconds = 0.06;
  // Everything but a lead sound plays at this level while one does.
  static constexpr float kDuckLevel = 0.55f;
  static constexpr double kMusicFadeSeconds = 0.5;

  explicit SoundMixer(Sounds sounds, int sampleRate = 44100, Sounds music = {});

  // Starts the named sound at `volume` (0..1), `pitch` times as fast as recorded (higher
  // and shorter). An unknown name is logged once and ignored.
  void Play(const std::string& name, float volume, float pitch = 1);
  // Sounds the others duck under (the win chime).
  void SetLeads(std::vector<std::string> names) { leads_ = std::move(names); }
  // Loops the named music at `volume`; another name (or "" for none) fades the old one out
  // while the new one fades in from its start. An unknown name plays nothing (logged once).
  void SetMusic(const std::string& name, float volume);
  void StopAll();
  // Writes the mix of every voice and the music into `out`; finished voices go.
  void Mix(float* out, int frames);
  size_t voiceCount() const { return voices_.size(); }
  bool Has(const std::string& name) const { return sounds_.count(name) > 0; }
  // Samples mixed since the mixer was made: the output's clock.
  int64_t samplesMixed() const { return clock_; }

 private:
  struct Voice {
    const std::vector<float>* samples;
    double at = 0;  // position in samples; steps by the pitch
    double step = 1;
    float volume = 1;
    bool lead = false;
  };
  struct Loop {
    std::string name;
    const std::vector<float>* samples;
    size_t at = 0;
    float gain = 0;  // now, moving linearly to `target`
    float target = 0;
  };
  static constexpr size_t kMaxVoices = 16;
  bool Known(const Sounds& from, const std::string& name);
  float Limit(float x);

  Sounds sounds_;
  Sounds music_;
  double rate_;
  float release_;
  std::vector<Voice> voices_;
  std::vector<Loop> loops_;  // the current music last; older ones fading out
  std::vector<std::string> leads_;
  std::map<std::string, int64_t> lastStart_;
  std::vector<std::string> warned_;
  int64_t clock_ = 0;
  float duck_ = 1;       // the level of everything but leads, easing to 1 or kDuckLevel
  bool leadOn_ = false;  // a lead sounded on the last sample mixed
  float envelope_ = 0;   // the limiter's peak follower
};

}  // namespace platform
