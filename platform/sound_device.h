#pragma once
#include <cstdint>
#include <memory>

#include "platform/sound_mixer.h"

namespace platform {

// The SDL audio output playing the game's sound requests. Without an audio device the
// game runs silent (one log line says so).
class SoundDevice {
 public:
  SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;
  ~SoundDevice();

  bool open() const { return device_ != 0; }
  // Plays what the current world asked for since the last call; everything stops while
  // the master volume is 0 (sound switched off).
  void Service();

 private:
  static void Callback(void* self, uint8_t* stream, int len);
  uint32_t device_ = 0;
  std::unique_ptr<SoundMixer> mixer_;
};

}  // namespace platform
