// The game in a browser page: what `windlass` (cmd_play.cpp) does in a window, with the
// browser's frame loop, the page's local storage for the preferences and the analytics
// events, and the page's vibration API for the haptics.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "ads/sdk/ad_simulator.h"
#include "analytics/sdk/event_keeper.h"
#include "app/scene/game_services.h"
#include "app/scene/main_scene.h"
#include "app/shot/rope_mover.h"
#include "app/shot/scene_look.h"
#include "app/web/browser_haptics.h"
#include "app/web/browser_page.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/item_storage.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/text.h"
#include "fx/vibrator_android.h"
#include "game/game_play.h"
#include "platform/front_end.h"
#include "ui/screens/game_screen.h"
#include "ui/ui_manager.h"

namespace {

// windlass.html?bench=LEVEL: that board with every rope moving, timed as `windlass shot
// --timing --move-ropes` times it on the desktop, in a store of its own.
struct Bench {
  static constexpr int kSettleFrames = 30;  // as the desktop's level script
  static constexpr int kTimedFrames = 300;
  int level = 0;
  shot::RopeMover mover;
  int frame = 0;
  std::vector<double> update, draw;
  std::vector<double> between;  // ms from one frame's end to the next's: the page's frame rate
  double lastEndMs = 0;
};

// Everything lives as long as the page: main returns while the browser goes on calling the
// frame loop.
struct WebGame {
  std::unique_ptr<platform::FrontEnd> frontEnd;
  std::unique_ptr<engine::World> world;
  Bench bench;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void BenchAfterFrame(WebGame& game) {
  Bench& b = game.bench;
  ++b.frame;
  if (b.frame == Bench::kSettleFrames) {
    b.mover.Begin();
    game.frontEnd->SetMeasureGpu(true);
  }
  const double now = emscripten_get_now();
  if (b.frame > Bench::kSettleFrames + 1) {  // the first moving frame uploads everything anew
    const platform::FrameTiming& t = game.frontEnd->lastTiming();
    b.update.push_back(t.updateMs);
    b.draw.push_back(t.drawMs);
    b.between.push_back(now - b.lastEndMs);
  }
  b.lastEndMs = now;
  if (b.frame >= Bench::kSettleFrames) b.mover.Step(b.frame - Bench::kSettleFrames);
  if (static_cast<int>(b.update.size()) == Bench::kTimedFrames) {
    std::vector<double> total(b.update.size());
    for (size_t i = 0; i < total.size(); ++i) total[i] = b.update[i] + b.draw[i];
    app::web::BenchFigures f;
    f.frames = Bench::kTimedFrames;
    f.width = game.frontEnd->view().width;
    f.height = game.frontEnd->view().height;
    f.medianMs = Median(total);
    f.meanMs = std::accumulate(total.begin(), total.end(), 0.0) / static_cast<double>(total.size());
    f.medianUpdateMs = Median(b.update);
    f.medianDrawMs = Median(b.draw);
    f.medianIntervalMs = Median(b.between);
    app::web::PublishBench(f);
    engine::Log::Info("Bench: level " + std::to_string(b.level) + ", " + std::to_string(f.frames) +
                      " frames, median " + std::to_string(f.medianMs) + " ms");
  }
}

std::string LevelShown() {
  UIManager* ui = UIManager::Instance;
  GameScreen* hud = ui ? static_cast<GameScreen*>(ui->GameScreen) : nullptr;
  engine::Text* text = hud ? static_cast<engine::Text*>(hud->LevelText) : nullptr;
  return text ? text->text : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  app::web::LogToConsole();
  auto* game = new WebGame();
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--bench") == 0)
      game->bench.level = std::max(1, std::atoi(argv[i + 1]));

  platform::FrontEndOptions fo;
  std::string why;
  game->frontEnd = platform::FrontEnd::Open(fo, &why);
  if (!game->frontEnd) {
    engine::Log::Error("The game cannot draw in this browser: " + why);
    app::web::ShowOnPage("Windlass needs WebGL 2, which this browser does not give it (" + why +
                         ").");
    return 1;
  }
  game->world = std::make_unique<engine::World>();
  engine::World& world = *game->world;
  app::web::DescribeDevice(world.device());

  if (game->bench.level > 0) {
    // The player's own progress stays as it is.
    engine::Prefs::Use(engine::PrefStore::Open(":memory:"));
    engine::Prefs::Store().SetInt("LevelNum", game->bench.level);
  } else {
    engine::Prefs::Use(engine::PrefStore::Open(engine::PrefStore::DefaultPath()));
  }
  engine::Audio::SetMasterVolume(engine::Prefs::Store().GetInt("SoundEnable", 0) != 0 ? 1.0f
                                                                                      : 0.0f);
  VibratorAndroid::SetPluginBridge(app::web::BrowserHapticsBridge());
  game->frontEnd->Attach(world);

  // Test ads and the shipped remote settings as on the desktop; the events stay in memory
  // and the keeper puts them in the page's storage.
  app::ServiceOptions services = app::DesktopServiceOptions();
  services.analyticsPath.clear();
  app::SetUpServices(services);
  app::BuildMainScene();
  std::unique_ptr<engine::ItemStorage> items = engine::OpenLocalStorage();
  if (items && game->bench.level == 0)
    sdk::EventKeeper::Get().Keep(std::move(items), app::web::kAnalyticsItem);
  app::ApplySceneLook(world, game->frontEnd->renderer());

  // As on the desktop: Esc, or the page going to the background (another tab or app),
  // opens the pause popup.
  const auto pause = [] {
    const GamePlay* g = GamePlay::Instance;
    if (g && g->GameState == GameState::Gaming && UIManager::Instance)
      UIManager::Instance->ShowPausedScreen();
  };
  game->frontEnd->OnKey(engine::Key::Escape, pause);
  if (game->bench.level == 0) game->frontEnd->onBackground = pause;
  game->frontEnd->RunInBrowser([game] {
    if (game->bench.level > 0) BenchAfterFrame(*game);
    app::web::PublishFrame(game->world->time().frameCount, LevelShown(),
                           game->world->Get<sdk::AdSimulator>().bannerHeightPixels());
  });
  return 0;
}
