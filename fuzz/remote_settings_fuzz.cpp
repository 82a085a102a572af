// Remote settings: any file given to the analytics stand-in loads or is refused, and every
// remote integer the game reads stays one of its fallbacks or a parsed 32-bit value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "analytics/ga_wrapper.h"
#include "analytics/sdk/game_analytics.h"
#include "engine/core/world.h"
#include "fuzz/memfile.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  engine::World world;
  sdk::GameAnalytics& ga = world.Get<sdk::GameAnalytics>();
  ga.SetKeys(std::string(32, 'a'), std::string(40, 'b'));
  fuzz::MemFile file(data, size);
  ga.LoadRemoteSettingsFile(file.path());
  // Initialized after the load with no delay, so the settings are served on the next frame
  // whatever delay the file asked for.
  ga.SetRemoteDelay(0);
  ga.Initialize();
  world.Step(1.0f);
  world.Step(1.0f);

  // The readers parse whatever text the file gave; none may misbehave on any of it.
  (void)GAWrapper::ShowAd();
  (void)GAWrapper::InterstitialRuler();
  (void)GAWrapper::InterstitialStartLevel();
  (void)GAWrapper::InterstitialInterval();
  (void)GAWrapper::InterstitialLevel();
  (void)GAWrapper::InterstitialOrderRuler();
  for (const char* key : {"show_ad", "in_ruler", "in_startlv", "in_interval", "in_played"}) {
    std::string text = ga.GetRemoteConfigsValueAsString(key, "7");
    int v = 0;
    if (ParseRemoteInt(text, v)) {
      // The value read back must print as the text it came from, blanks and a '+' aside.
      std::string back = std::to_string(v);
      if (text.find(back.substr(back[0] == '-' ? 1 : 0)) == std::string::npos) {
        std::fprintf(stderr, "remote int %d does not match its text \"%s\"\n", v, text.c_str());
        std::abort();
      }
    }
  }
  return 0;
}
