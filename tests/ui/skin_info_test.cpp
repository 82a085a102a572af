/*
 * Checks how a skin's text fields become what the scene shows: first the colour parser alone,
 * through a table of accepted and rejected spellings, then Apply on a small scene of one sprite,
 * two meshes and a particle system. The fixture gives the effect and the meshes known starting
 * values, so a test can tell a replaced value from one left alone. A path that does not resolve
 * empties its renderer, while a colour that does not parse keeps the old one.
 */
#include "ui/skin_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/loaders.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite_renderer.h"

namespace {

TEST(SkinColorTest, ParsesHtmlNotation) {
  struct Case {
    const char* text;
    std::optional<engine::Color> expected;
  };
  // A hex pair is its value over 255, so 80 gives 128/255, about 0.502. In the short form each
  // digit is doubled: 8 becomes 88, which is 136/255, about 0.533.
  const float h80 = 0x80 / 255.f, h88 = 0x88 / 255.f;
  const Case cases[] = {
      {"#FF8000", engine::Color{1, h80, 0, 1}},
      {"#ff8000", engine::Color{1, h80, 0, 1}},
      {"#FF800080", engine::Color{1, h80, 0, h80}},
      {"#F80", engine::Color{1, h88, 0, 1}},
      {"#F808", engine::Color{1, h88, 0, h88}},
      {"red", engine::Color{1, 0, 0, 1}},
      {"Orange", engine::Color{1, 165 / 255.f, 0, 1}},
      {"", std::nullopt},
      {"#", std::nullopt},
      {"FF8000", std::nullopt},  // hex needs its number sign
      {"#GG8000", std::nullopt},
      {"#12345", std::nullopt},
      {"#FF8000 ", std::nullopt},
      {"reddish", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<engine::Color> got = SkinInfo::ParseHtmlColor(c.text);
    // Fatal on a mismatch, so past the next line both optionals are known to hold a value.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) continue;
    EXPECT_NEAR(got->r, c.expected->r, 1e-5);
    EXPECT_NEAR(got->g, c.expected->g, 1e-5);
    EXPECT_NEAR(got->b, c.expected->b, 1e-5);
    EXPECT_NEAR(got->a, c.expected->a, 1e-5);
  }
}

class SkinApplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterGfxLoaders();
    engine::GameObject* o = engine::GameObject::Create("Hole");
    figure = o->AddComponent<engine::SpriteRenderer>();
    part2 =
        engine::GameObject::Create("Part2", o->transform())->AddComponent<engine::MeshRenderer>();
    part4 =
        engine::GameObject::Create("Part4", o->transform())->AddComponent<engine::MeshRenderer>();
    burst = engine::GameObject::Create("Burst")->AddComponent<engine::ParticleSystem>();
    // No skin in these tests has this colour, so finding it afterwards means the effect was not
    // touched.
    burst->startColor = engine::Color{0.1f, 0.2f, 0.3f, 1};
    placeholder = std::make_shared<engine::Material>();
    part2->SetSharedMaterial(placeholder);
    part4->SetSharedMaterial(placeholder);
  }
  static SkinInfo Skin(std::string colour) {
    SkinInfo s;
    s.SkinId = 3;
    s.SkinSprite = "Skin/PeopleSkinUI/Skin03";
    s.HolePart2Mat = "Skin/Materials/HolePart2_03";
    s.HolePart4Mat = "Skin/Materials/HolePart4_03";
    s.SuccFxColor = std::move(colour);
    return s;
  }

  // Declared first, so it exists before SetUp creates objects and is destroyed after the members
  // below.
  engine::World world;
  engine::SpriteRenderer* figure = nullptr;
  engine::MeshRenderer* part2 = nullptr;
  engine::MeshRenderer* part4 = nullptr;
  engine::ParticleSystem* burst = nullptr;
  engine::MaterialRef placeholder;
};

TEST_F(SkinApplyTest, PutsPictureMaterialsAndColourOnTheScene) {
  Skin("#3DA5D9").Apply(figure, part2, part4, burst);
  ASSERT_NE(figure->sprite, nullptr);
  EXPECT_EQ(figure->sprite->texture, "Skin/PeopleSkinUI/Skin03");
  EXPECT_EQ(figure->sprite->width, 256);
  ASSERT_NE(part2->sharedMaterial(), nullptr);
  ASSERT_NE(part4->sharedMaterial(), nullptr);
  // Both meshes start on the same placeholder, so this fails if Apply leaves them as they were.
  EXPECT_NE(part2->sharedMaterial(), part4->sharedMaterial());
  EXPECT_EQ(part2->sharedMaterial()->color, *SkinInfo::ParseHtmlColor("#6A2FB8"));
  EXPECT_EQ(burst->startColor, *SkinInfo::ParseHtmlColor("#3DA5D9"));
}

TEST_F(SkinApplyTest, ColourThatDoesNotParseKeepsTheEffectColour) {
  for (const char* colour : {"", "sky", "#12"}) {
    SCOPED_TRACE(colour);
    Skin(colour).Apply(figure, part2, part4, burst);
    EXPECT_EQ(burst->startColor, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
  }
}

TEST_F(SkinApplyTest, PathsThatDoNotResolveLeaveRenderersEmpty) {
  SkinInfo s = Skin("blue");
  s.SkinSprite = "Skin/PeopleSkinUI/Skin77";
  s.HolePart2Mat = "Skin/Materials/Nothing";
  s.HolePart4Mat = "../outside";
  // Gives the figure a picture first, so the null check below shows that Apply clears it.
  figure->SetSprite(std::make_shared<engine::Sprite>());
  s.Apply(figure, part2, part4, burst);
  EXPECT_EQ(figure->sprite, nullptr);
  EXPECT_EQ(part2->sharedMaterial(), nullptr);
  EXPECT_EQ(part4->sharedMaterial(), nullptr);
  // The colour is applied even though all three paths failed.
  EXPECT_EQ(burst->startColor, (engine::Color{0, 0, 1, 1}));
  // Missing targets are passed over.
  Skin("red").Apply(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace
