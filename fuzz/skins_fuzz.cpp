// The skin catalogue (assets/skins.json): any bytes give a list of records that keep the
// catalogue's promises (unique ids in range, paths inside the assets folder), or nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/resources/resources.h"
#include "fuzz/quiet_log.h"
#include "ui/skin_info.h"

namespace {

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "skin catalogue invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<SkinInfo> skins = ParseSkinCatalogue(text, "skins.json");
  std::set<int> ids;
  for (const SkinInfo& s : skins) {
    Require(ids.insert(s.SkinId).second, "unique ids");
    Require(s.SkinId >= 0 && s.SkinId <= 9999, "id in 0..9999");
    Require(s.Price >= 0, "price not negative");
    for (const std::string* path : {&s.SkinSprite, &s.HolePart2Mat, &s.HolePart4Mat})
      Require(engine::Resources::CheckPath(*path), "paths stay inside the assets folder");
    (void)SkinInfo::ParseHtmlColor(s.SuccFxColor);
  }
  // The colour parser also sees raw text, not only what the catalogue let through.
  if (auto c = SkinInfo::ParseHtmlColor(text)) {
    for (float v : {c->r, c->g, c->b, c->a}) Require(v >= 0 && v <= 1, "colour channels in 0..1");
  }
  return 0;
}
