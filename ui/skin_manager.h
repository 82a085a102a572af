#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/attr_value.h"
#include "game/singleton.h"
#include "ui/skin_info.h"

// The skin catalogue, the skin in use and the unlocked list; answers the reward screens'
// questions. Built once by the module registry (GGame::Game::SkinManager()).
class SkinManager {
 public:
  std::vector<SkinInfo> SkinList;
  GGame::IntAttrValue CurrentSkinId{"CurrentSkinId", 0};
  GGame::IntListAttrValue UnlockedSkin{"UnlockedSkin", ""};

  // Loads the current skin id (the unlocked list is left as constructed) and, when the
  // catalogue is still empty, reads it from the assets (LoadCatalogue(kCatalogPath)).
  void Init();
  // Owning a skin is not tracked: this changes nothing.
  void UnlockSkin(int skinId) { (void)skinId; }

  std::optional<SkinInfo> GetSkinInfo(int id) const;
  bool HasVideoRewardSkin() const;
  std::optional<SkinInfo> GetRandVideoRewardSkin() const;
  bool HasChestRewardSkin() const;
  std::optional<SkinInfo> GetRandChestRewardSkin() const;

  // The record of CurrentSkinId; else the first record; else the built-in default.
  SkinInfo CurrentSkin() const;

  // Replaces SkinList with the catalogue at the resource path `path` (".json" added).
  // A missing or faulty file is logged and leaves the built-in default skin alone.
  // Returns true when the file gave at least one skin.
  bool LoadCatalogue(const std::string& path = kCatalogPath);
  static inline const std::string kCatalogPath = "skins";

 private:
  friend class GGame::Singleton<SkinManager>;
  SkinManager() = default;
};
