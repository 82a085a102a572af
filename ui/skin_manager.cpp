/*
 * Loads the skin catalogue and answers questions about it by scanning SkinList. Init reads the
 * stored skin id and then fills the list if needed; the query methods return copies, so a caller's
 * record stays valid when the list is replaced. Each Has/GetRand pair uses the same predicate,
 * which keeps the two answers in step.
 */
#include "ui/skin_manager.h"

#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "framework/random_tools.h"

namespace {

template <class Pred>
std::optional<SkinInfo> PickRandom(const std::vector<SkinInfo>& list, Pred pred) {
  std::vector<SkinInfo> candidates;
  for (const SkinInfo& s : list)
    if (pred(s)) candidates.push_back(s);
  return GGame::RandomTools::PickRandomOne(candidates);
}

bool VideoReward(const SkinInfo& s) {
  return s.CanVideoGot && !s.IsUnlock;
}
bool ChestReward(const SkinInfo& s) {
  return s.IsChest && !s.IsUnlock;
}

}  // namespace

void SkinManager::Init() {
  CurrentSkinId.Init();
  // A list that is already filled is kept, so a repeated Init rereads the id but not the file.
  if (SkinList.empty()) LoadCatalogue();
}

bool SkinManager::LoadCatalogue(const std::string& path) {
  const std::string file = path + ".json";
  std::optional<std::string> text = engine::Resources::ReadText(path, ".json");
  std::vector<SkinInfo> skins;
  if (!text)
    engine::Log::Error(file + ": skin catalogue not found");
  else
    skins = ParseSkinCatalogue(*text, file);
  // A missing file and one without a usable record both end here, so the list is never left empty.
  if (skins.empty()) {
    engine::Log::Warning(file + ": using the built-in default skin");
    SkinList = {SkinInfo::Default()};
    return false;
  }
  SkinList = std::move(skins);
  return true;
}

std::optional<SkinInfo> SkinManager::GetSkinInfo(int id) const {
  for (const SkinInfo& s : SkinList)
    if (s.SkinId == id) return s;
  return std::nullopt;
}

bool SkinManager::HasVideoRewardSkin() const {
  for (const SkinInfo& s : SkinList)
    if (VideoReward(s)) return true;
  return false;
}

std::optional<SkinInfo> SkinManager::GetRandVideoRewardSkin() const {
  return PickRandom(SkinList, VideoReward);
}

bool SkinManager::HasChestRewardSkin() const {
  for (const SkinInfo& s : SkinList)
    if (ChestReward(s)) return true;
  return false;
}

std::optional<SkinInfo> SkinManager::GetRandChestRewardSkin() const {
  return PickRandom(SkinList, ChestReward);
}

SkinInfo SkinManager::CurrentSkin() const {
  // A stored id may have no record in the catalogue; the first record then stands in, and the
  // stored id stays as it was.
  if (std::optional<SkinInfo> s = GetSkinInfo(CurrentSkinId.Value())) return *s;
  if (!SkinList.empty()) return SkinList.front();
  return SkinInfo::Default();
}
