#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/sprite.h"
#include "engine/math/color.h"

namespace engine {
class SpriteRenderer;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

// One cosmetic variant of the board: the figure's sprite, the materials of two parts of
// every rope hole and the colour of the success effect. Paths are resource paths inside
// the assets folder, without extension.
struct SkinInfo {
  int SkinId = 0;
  std::string SkinSprite;
  std::string HolePart2Mat;
  std::string HolePart4Mat;
  std::string SuccFxColor;  // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name
  bool IsChest = false;
  bool CanVideoGot = false;
  int Price = 0;  // coins; kept for the catalogue, nothing spends them
  bool IsUnlock = false;

  void Init() {}
  engine::SpriteRef GetSkinSprite() const;
  // Puts this skin on the given objects; any of them may be null. A path that does not
  // resolve leaves that renderer without a sprite or material; a colour that does not
  // parse leaves the effect's start colour as it was.
  void Apply(engine::SpriteRenderer* skinRender, engine::MeshRenderer* part2,
             engine::MeshRenderer* part4, engine::ParticleSystem* succPs) const;

  // HTML colour notation: '#' and 3, 4, 6 or 8 hex digits, or one of the common colour
  // names ("red", "cyan", "orange", ...; any letter case). Nothing for anything else.
  static std::optional<engine::Color> ParseHtmlColor(std::string_view text);

  // The skin the game uses when no catalogue could be read.
  static SkinInfo Default();
};

// Reads a skin catalogue (see docs/skins.md). Faults are logged as errors naming `source`
// and the fault: a file that is not a catalogue gives an empty list; a bad record is
// skipped and the others are kept.
std::vector<SkinInfo> ParseSkinCatalogue(std::string_view json, std::string_view source);
