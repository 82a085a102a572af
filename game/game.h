#pragma once
#include <memory>

class LevelManager;
class SkinManager;
class User;

namespace GGame {

class EventManager;

// The module registry: every plain-object module is reached through it and created on its
// first read (through Singleton<T>::Create), then lives for the run. The registry keeps its
// own references, so Singleton<T>::Destroy does not take a module away from it.
class Game {
 public:
  static ::LevelManager& LevelManager();
  static ::SkinManager& SkinManager();
  static ::User& User();
  static GGame::EventManager& EventManager();

 private:
  static inline std::shared_ptr<::LevelManager> levelManager;
  static inline std::shared_ptr<::SkinManager> skinManager;
  static inline std::shared_ptr<::User> user;
  static inline std::shared_ptr<GGame::EventManager> eventManager;
};

}  // namespace GGame
