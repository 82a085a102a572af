/*
 * Turns the WAV files of one folder into a map from name to mono float samples. LoadSounds walks
 * the folder and hands each file to ReadWav, which loads and converts it. An empty result carries
 * its cause in `fault`, and the walk goes on with the next file.
 */
#include "platform/sound_files.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/log/log.h"

namespace platform {

namespace {

// One file's samples, or empty with `fault` set.
std::vector<float> ReadWav(const std::string& path, int sampleRate, std::string& fault) {
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) {
    fault = SDL_GetError();
    return {};
  }
  std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> wav(data, &SDL_FreeWAV);
  // SDL's converter changes format, channels and rate in one go. (Its audio stream would
  // too, but holds back the last thousand or so samples of a whole sound.)
  SDL_AudioCVT cvt;
  // 0 means the file already has the wanted form; only a negative result is a failure.
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, sampleRate) <
      0) {
    fault = SDL_GetError();
    return {};
  }
  // The conversion runs in place, so the buffer must hold its largest stage: 1,000 samples of
  // 16-bit mono are 2,000 bytes but 4,000 as floats, so len_mult must be at least 2.
  std::vector<Uint8> buf(static_cast<size_t>(bytes) * static_cast<size_t>(cvt.len_mult));
  std::copy(data, data + bytes, buf.begin());
  cvt.buf = buf.data();
  cvt.len = static_cast<int>(bytes);
  if (SDL_ConvertAudio(&cvt) != 0) {
    fault = SDL_GetError();
    return {};
  }
  // len_cvt is the byte count after converting, which can be less than the buffer holds.
  std::vector<float> out(static_cast<size_t>(cvt.len_cvt) / sizeof(float));
  std::memcpy(out.data(), buf.data(), out.size() * sizeof(float));
  if (out.empty()) fault = "no samples";
  return out;
}

}  // namespace

std::map<std::string, std::vector<float>> LoadSounds(const std::string& folder, int sampleRate) {
  std::map<std::string, std::vector<float>> sounds;
  std::error_code ec;
  // Subfolders are not entered, and a missing folder is reported in `ec` instead of thrown.
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    engine::Log::Warning("Sound: cannot read " + folder + " (" + ec.message() +
                         "), playing without sound effects");
    return sounds;
  }
  for (const auto& entry : it) {
    const std::filesystem::path& p = entry.path();
    if (p.extension() != ".wav") continue;
    std::string fault;
    std::vector<float> samples = ReadWav(p.string(), sampleRate, fault);
    if (samples.empty())
      engine::Log::Warning("Sound: " + p.string() + ": " + fault + "; left out");
    else
      sounds[p.stem().string()] = std::move(samples);
  }
  engine::Log::Debug("Sound: " + std::to_string(sounds.size()) + " effects from " + folder);
  return sounds;
}

}  // namespace platform
