/*
 * Builds the store page address that a rate event opens, and lists the game's event classes for an
 * event manager to file.
 */
#include "game/game_events.h"

#include "engine/platform/platform.h"

std::string RateEvent::StorePageUrl(std::string_view packageId) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = std::string(kStoreAddress) + "/store/apps/details?id=";
  // Reading bytes as unsigned keeps those above 127 positive, so the shift below yields an index
  // from 0 to 15.
  for (unsigned char c : packageId) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      url += static_cast<char>(c);
    } else {
      // One byte becomes three characters: a space (0x20) gives "%20" and an ampersand (0x26)
      // gives "%26".
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

void RateEvent::Run() {
  engine::Platform::OpenURL(StorePageUrl(engine::Platform::ApplicationIdentifier()));
}

const GGame::EventClassCatalogue& GameEventClasses() {
  // Filled once, on the first call; later calls return the same catalogue, so the reference stays
  // valid for callers.
  static const GGame::EventClassCatalogue catalogue = [] {
    GGame::EventClassCatalogue c;
    c.Add<StartGameSoloEvent>("StartGameSoloEvent", {{"StartGameSolo"}})
        .Add<StartGameVersusEvent>("StartGameVersusEvent", {{"StartGameVersus"}})
        .Add<GotoShopEvent>("GotoShopEvent", {{"GotoShop"}})
        .Add<RateEvent>("RateEvent", {{"Rate"}})
        .Add<ShowRankEvent>("ShowRankEvent", {{"ShowRank"}});
    return c;
  }();
  return catalogue;
}
