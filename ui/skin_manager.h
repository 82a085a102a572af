#pragma once
#include "game/singleton.h"

// The skin catalogue: skin records and reward picks.
class SkinManager {
 public:
  void Init() {}

 private:
  friend class GGame::Singleton<SkinManager>;
  SkinManager() = default;
};
