// Build settings: config/build-settings.json under the asset folder, read at start. Any
// file gives an object (possibly empty) and text lookups that never throw.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "analytics/build_settings.h"
#include "analytics/sdk/game_analytics.h"
#include "engine/core/world.h"
#include "fuzz/quiet_log.h"

namespace {

// One asset folder for the whole run, in memory-backed /dev/shm when there is one; removed
// when the fuzzer exits.
struct AssetDir {
  std::string path;
  AssetDir() {
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    path = base + "/windlass-fuzz-build-settings-" + std::to_string(getpid());
    std::filesystem::create_directories(path + "/config");
    setenv("WINDLASS_ASSETS", path.c_str(), 1);
  }
  ~AssetDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::string& Assets() {
  static const AssetDir dir;
  return dir.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  {
    std::ofstream out(Assets() + "/config/build-settings.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  build_settings::Override(nullptr);  // forget the last file
  if (!build_settings::Get().is_object()) {
    std::fprintf(stderr, "build settings are not an object\n");
    std::abort();
  }
  for (const char* section : {"analytics", "facebook", "admob", "audience", "unity"})
    for (const char* key :
         {"game_key", "secret_key", "app_id", "banner", "interstitial", "revive_rewarded",
          "skin_rewarded", "skip_rewarded", "game_id_android", "game_id_ios"})
      (void)build_settings::Text(section, key);

  // The analytics stand-in takes its keys from here.
  engine::World world;
  sdk::GameAnalytics& ga = world.Get<sdk::GameAnalytics>();
  ga.Initialize();
  (void)ga.HasValidKeys();
  return 0;
}
