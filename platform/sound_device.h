#pragma once
#include <cstdint>
#include <memory>

#include "platform/sound_mixer.h"

namespace platform {

// The SDL audio output playing the game's sound requests, opened when sound is first on.
// Without an audio device the game runs silent (one log line says so).
class SoundDevice {
 public:
  SoundDevice() = default;
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;
  ~SoundDevice();

  bool open() const { return device_ != 0; }
  // Samples the output has been handed since it opened (0 before): its clock.
  int64_t outputSamples() const;
  // Plays what the current world asked for since the last call; everything stops while
  // the master volume is 0 (sound switched off).
  void Service();

 private:
  void Open();
  static void Callback(void* self, uint8_t* stream, int len);
  uint32_t device_ = 0;
  bool tried_ = false;
  bool paused_ = true;  // SDL opens a device paused
  std::unique_ptr<SoundMixer> mixer_;
};

}  // namespace platform
