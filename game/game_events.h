#pragma once
#include <string>
#include <string_view>

#include "framework/event.h"
#include "framework/event_manager.h"

// The game's named event classes. They live outside the framework library, so
// EventManager::Init does not file them; GameEventClasses() lists them for a manager
// that wants them (EventManager::Init(GameEventClasses())).

class StartGameSoloEvent : public GGame::AEvent<> {
 protected:
  void Run() override {}
};

class StartGameVersusEvent : public GGame::AEvent<> {
 protected:
  void Run() override {}
};

class GotoShopEvent : public GGame::AEvent<> {
 protected:
  void Run() override {}
};

// Opens the game's page in the app store.
class RateEvent : public GGame::AEvent<> {
 public:
  static constexpr const char* kStoreAddress = "https://play.google.com";
  // The store page of a package: its id is percent-encoded so no character of it can
  // change the address's path or query.
  static std::string StorePageUrl(std::string_view packageId);

 protected:
  void Run() override;
};

class ShowRankEvent : public GGame::AEvent<> {
 protected:
  void Run() override {}
};

const GGame::EventClassCatalogue& GameEventClasses();
