/*
 * Checks that the materials on each hole follow the current skin, on the first board and after a
 * restart. Level and skin go into an in-memory preference store before the scene is built, so the
 * first frame already starts from them. Each pass compares two parts of every hole with materials
 * loaded by name, then changes the skin and restarts.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/scene/main_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/material.h"
#include "engine/gfx/renderer.h"
#include "engine/prefs/pref_store.h"
#include "engine/resources/resources.h"
#include "game/game.h"
#include "game/game_play.h"
#include "rope/board_builder.h"
#include "rope/stage.h"
#include "ui/skin_manager.h"

namespace {

// Searches only the direct children of the hole's visual. A missing part gives null, which cannot
// match part2, asserted non-null beforehand.
engine::MaterialRef PartMaterial(const RopeHole& hole, const char* part) {
  for (engine::Transform* c : hole.Visual->transform()->children())
    if (c->gameObject()->name() == part)
      return c->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  return nullptr;
}

TEST(SkinBoardTest, EveryResetPutsTheCurrentSkinOnEveryHole) {
  engine::World world;
  engine::Prefs::Use(engine::PrefStore::Open(":memory:"));
  engine::Prefs::Store().SetInt("LevelNum", 2);
  engine::Prefs::Store().SetInt("CurrentSkinId", 3);
  app::BuildMainScene();
  world.Step(1.0f / 60.0f);

  // Skin 3 comes from the stored preference, skin 1 from the change that ends the first pass.
  for (int skin : {3, 1}) {
    const std::string n = "0" + std::to_string(skin);
    const auto part2 = engine::Resources::Load<engine::Material>("Skin/Materials/HolePart2_" + n);
    const auto part4 = engine::Resources::Load<engine::Material>("Skin/Materials/HolePart4_" + n);
    ASSERT_NE(part2, nullptr);
    const Stage* stage = GamePlay::Instance->Stage;
    ASSERT_NE(stage, nullptr);
    ASSERT_GE(stage->Holes.size(), 2u);
    for (const auto& h : stage->Holes) {
      EXPECT_EQ(PartMaterial(*h, board::kHolePart2), part2) << skin;
      EXPECT_EQ(PartMaterial(*h, board::kHolePart4), part4) << skin;
      // The hole keeps its own colour, which its rope takes.
      EXPECT_NE(h->Visual->sharedMaterial(), part2);
    }
    // A new current skin shows from the next reset on.
    GGame::Game::SkinManager().CurrentSkinId.SetValue(1);
    GamePlay::Instance->Restart();
    world.Step(1.0f / 60.0f);
  }
}

}  // namespace
