#pragma once
#include <map>
#include <string>
#include <vector>

namespace platform {

// The game's sound effects: every WAV file of `folder` (assets/Sound), named by its file name
// without ".wav" as the game asks for it through engine::Audio::PlayOneShot, converted to
// mono float samples at `sampleRate`. A file that cannot be read is logged with its cause
// and left out; so is a missing folder (one line), and the game plays on without them.
std::map<std::string, std::vector<float>> LoadSounds(const std::string& folder, int sampleRate);

}  // namespace platform
