/*
 * Hands out the game's modules, building each on its first read and returning the same object
 * afterwards.
 */
#include "game/game.h"

#include "framework/event_manager.h"
#include "game/level_manager.h"
#include "game/singleton.h"
#include "game/user.h"
#include "ui/skin_manager.h"

namespace GGame {

namespace {

template <class T>
T& Resolve(std::shared_ptr<T>& ref) {
  // Create replaces whatever the holder had, so an instance made there earlier is not adopted: the
  // first read through here builds a new one.
  if (!ref) {
    Singleton<T>::Create();
    ref = Singleton<T>::SharedInstance();
  }
  return *ref;
}

}  // namespace

::LevelManager& Game::LevelManager() {
  return Resolve(levelManager);
}
::SkinManager& Game::SkinManager() {
  return Resolve(skinManager);
}
::User& Game::User() {
  return Resolve(user);
}
GGame::EventManager& Game::EventManager() {
  return Resolve(eventManager);
}

}  // namespace GGame
