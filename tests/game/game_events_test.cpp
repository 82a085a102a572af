/*
 * Checks that the game's own event classes answer to their bus names, with the Rate event and the
 * store address it opens as the main example. A new manager knows none of them until Init is given
 * GameEventClasses().
 */
#include "game/game_events.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/singleton.h"

namespace {

TEST(GameEventsTest, StorePageUrlEncodesThePackageId) {
  struct Case {
    const char* id;
    const char* url;
  };
  // Letters, digits and - _ . ~ stay as they are, and the other bytes here become %XX one by one:
  // ü is two UTF-8 bytes and gives %C3%BC. Escaping & = # keeps them inside the id value.
  const Case cases[] = {
      {"com.windlass.game", "https://play.google.com/store/apps/details?id=com.windlass.game"},
      {"a_b-c~9", "https://play.google.com/store/apps/details?id=a_b-c~9"},
      {"x&id=evil#frag", "https://play.google.com/store/apps/details?id=x%26id%3Devil%23frag"},
      {"../ü /?", "https://play.google.com/store/apps/details?id=..%2F%C3%BC%20%2F%3F"},
      {"", "https://play.google.com/store/apps/details?id="},
  };
  for (const auto& c : cases) EXPECT_EQ(RateEvent::StorePageUrl(c.id), c.url) << c.id;
}

TEST(GameEventsTest, RateOpensTheStorePageOnlyWhenTheGameEventsAreFiled) {
  engine::World world;
  engine::Platform::SetApplicationIdentifier("com.windlass.game");
  auto& bus = GGame::Singleton<GGame::EventManager>::Create();
  // The list of opened addresses is static, so sizes are compared with this starting value.
  size_t before = engine::Platform::openedURLs().size();
  bus.Send("Rate");  // the framework's Init does not file the game's classes
  EXPECT_EQ(engine::Platform::openedURLs().size(), before);

  bus.Init(GameEventClasses());
  bus.Send("Rate");
  ASSERT_EQ(engine::Platform::openedURLs().size(), before + 1);
  EXPECT_EQ(engine::Platform::openedURLs().back(),
            "https://play.google.com/store/apps/details?id=com.windlass.game");
  for (const char* name : {"StartGameSolo", "StartGameVersus", "GotoShop", "ShowRank"})
    EXPECT_EQ(bus.EventCount(name), 1u) << name;
}

}  // namespace
