#include "platform/sound_device.h"

#include <SDL2/SDL.h>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "platform/alsa_log.h"
#include "platform/sound_files.h"

namespace platform {

namespace {

// Effects the others duck under.
const std::vector<std::string> kLeads = {"win"};

}  // namespace

void SoundDevice::Open() {
  tried_ = true;
  RouteAlsaMessagesToLog();
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Info(std::string("Sound: no audio output (") + SDL_GetError() +
                      "), playing silent");
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SoundDevice::Callback;
  want.userdata = this;
  const std::string folder = engine::Platform::AssetsRoot() + "/Sound";
  mixer_ = std::make_unique<SoundMixer>(LoadSounds(folder, want.freq), want.freq,
                                        LoadSounds(folder + "/Music", want.freq));
  mixer_->SetLeads(kLeads);
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    engine::Log::Info(std::string("Sound: no audio output (") + SDL_GetError() +
                      "), playing silent");
    // Nothing will play: without the audio subsystem no driver thread stays behind.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer_.reset();
    return;
  }
  engine::Log::Debug(std::string("Sound: output open on ") + SDL_GetCurrentAudioDriver());
}

SoundDevice::~SoundDevice() {
  if (device_) SDL_CloseAudioDevice(device_);
}

int64_t SoundDevice::outputSamples() const {
  if (!device_) return 0;
  SDL_LockAudioDevice(device_);
  const int64_t n = mixer_->samplesMixed();
  SDL_UnlockAudioDevice(device_);
  return n;
}

void SoundDevice::Callback(void* self, uint8_t* stream, int len) {
  auto* s = static_cast<SoundDevice*>(self);
  s->mixer_->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

void SoundDevice::Service() {
  std::vector<engine::SoundRequest> requests = engine::Audio::DrainRequests();
  const bool muted = engine::Audio::MasterVolume() <= 0;
  // The device is opened the first time sound is on: a player who never turns it on never
  // wakes the sound system (nor its complaints on a machine without a sound card).
  if (!device_ && !muted && !tried_) Open();
  if (!device_) return;
  if (muted != paused_) {
    // A paused device's thread stops waking up for silence.
    SDL_PauseAudioDevice(device_, muted ? 1 : 0);
    paused_ = muted;
  }
  SDL_LockAudioDevice(device_);
  if (muted) {
    mixer_->StopAll();
  } else {
    for (const auto& r : requests) mixer_->Play(r.name, r.volume, r.pitch);
    mixer_->SetMusic(engine::Audio::Music(), engine::Audio::MasterVolume());
  }
  const int64_t at = mixer_->samplesMixed();
  SDL_UnlockAudioDevice(device_);
  if (!requests.empty() && !muted) {
    // Where each frame's sounds enter the output, for a capture to be read against play.
    std::string names;
    for (const auto& r : requests) names += " " + r.name;
    engine::Log::Debug("Sound: frame " +
                       std::to_string(engine::World::Current().time().frameCount) +
                       " at output sample " + std::to_string(at) + ":" + names);
  }
}

}  // namespace platform
