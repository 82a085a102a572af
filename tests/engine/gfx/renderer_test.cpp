/*
 * Checks copy on first use in MeshRenderer and MeshFilter, buffer reuse in LineRenderer, sizing in
 * SpriteRenderer, and the log check for sprite renderers with no picture. material(), materials()
 * and mesh() put a private copy in place of the shared asset and keep it, so edits do not leak to
 * other users. Components are made without naming a world, which is why each test opens with a
 * World. Log expectations need a LogCapture made before the calls under test.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/line_renderer.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite_check.h"
#include "engine/gfx/sprite_renderer.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

MaterialRef MakeMaterial(const char* name, Color c) {
  auto m = std::make_shared<Material>();
  m->name = name;
  m->color = c;
  return m;
}

TEST(Renderer, MaterialIsCopiedOnceThenReused) {
  World w;
  MaterialRef shared = MakeMaterial("Pin", Color::Red());
  auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
  a->sharedMaterials = {shared};
  b->sharedMaterials = {shared};

  // The first call copies the material and puts the copy in the renderer's slot, so from here on
  // sharedMaterial() gives the copy too. Comparing pointers is what tells copy from original, as
  // the name is the same in both.
  MaterialRef own = a->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name, "Pin");
  EXPECT_EQ(a->material(), own) << "second call reuses the copy";
  EXPECT_EQ(a->sharedMaterial(), own);
  own->color = Color::Black();
  EXPECT_EQ(shared->color, Color::Red()) << "the shared original is untouched";
  EXPECT_EQ(b->sharedMaterial(), shared);
  EXPECT_NE(b->material(), own) << "each renderer gets its own copy";

  MaterialRef other = MakeMaterial("Other", Color::White());
  // Assigning a shared material has to end the claim to the old copy. Otherwise material() would
  // hand out this asset itself, and edits would reach everyone who uses it.
  a->SetSharedMaterial(other);
  MaterialRef second = a->material();
  EXPECT_NE(second, other) << "a new shared material is copied again";
  EXPECT_NE(second, own);
  // The same pointer as before, but SetMaterial marks it as the renderer's own, so no copy
  // follows.
  a->SetMaterial(other);
  EXPECT_EQ(a->material(), other) << "a material given with SetMaterial counts as own";
}

TEST(Renderer, MaterialsCopiesEverySlotOnceAndEmptyListGivesNull) {
  World w;
  auto* r = GameObject::Create("r")->AddComponent<MeshRenderer>();
  // With no slots both getters return null instead of making up a material.
  EXPECT_EQ(r->material(), nullptr);
  EXPECT_EQ(r->sharedMaterial(), nullptr);
  MaterialRef m0 = MakeMaterial("m0", Color::Red()), m1 = MakeMaterial("m1", Color::White());
  r->sharedMaterials = {m0, m1};
  auto first = r->materials();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NE(first[0], m0);
  EXPECT_NE(first[1], m1);
  EXPECT_EQ(r->materials(), first);
  // material() and materials() share their copies: asking for one after the other must not copy
  // slot 0 a second time.
  EXPECT_EQ(r->material(), first[0]);
}

TEST(MeshFilter, OwnMeshMadeOnFirstUseAndKept) {
  World w;
  auto* f = GameObject::Create("tube")->AddComponent<MeshFilter>();
  // An empty filter makes a mesh and stores it in sharedMesh, so both ways of reading give the
  // same object.
  MeshRef m = f->mesh();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(f->sharedMesh, m);
  EXPECT_EQ(f->mesh(), m);

  auto shared = std::make_shared<Mesh>();
  shared->name = "asset";
  shared->vertices = {{0, 0, 0}, {1, 0, 0}};
  // A plain field write, with no setter to tell the filter. mesh() has to notice by itself that
  // this is not the mesh it owns, and copy it.
  f->sharedMesh = shared;
  MeshRef copy = f->mesh();
  EXPECT_NE(copy, shared);
  EXPECT_EQ(copy->vertices.size(), 2u);
  copy->vertices.clear();
  EXPECT_EQ(shared->vertices.size(), 2u) << "the asset mesh is untouched";

  std::weak_ptr<Mesh> old = copy;
  // The test's own reference goes first. While it lived, old could not expire, whatever the filter
  // did.
  copy.reset();
  f->SetMesh(std::make_shared<Mesh>());
  EXPECT_TRUE(old.expired()) << "the holder keeps only the mesh it shows";
}

TEST(LineRenderer, PositionsCountAndBounds) {
  World w;
  testing_support::LogCapture log;
  auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
  line->SetPositions({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(line->positionCount(), 3);
  line->SetPosition(1, {5, 5, 0});
  EXPECT_EQ(line->GetPosition(1), (Vec3{5, 5, 0}));

  // With three points the valid indices are 0 to 2. Both 3 and -1 log an error, and reading index
  // 3 gives a zero vector.
  line->SetPosition(3, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(log.At(LogLevel::Error).size(), 2u);
  EXPECT_EQ(line->GetPosition(3), Vec3{});

  line->SetPositionCount(1);
  line->SetPositionCount(3);
  EXPECT_EQ(line->GetPositions(), (std::vector<Vec3>{{1, 0, 0}, {}, {}}))
      << "regrown points start at zero, not at stale values";
}

TEST(LineRenderer, SteadyStateUpdatesDoNotReallocate) {
  World w;
  auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
  std::vector<Vec3> big(40, Vec3{1, 2, 3}), small(10, Vec3{4, 5, 6});
  line->SetPositions(big);
  // Taken at the largest size used, 40 points. Shrinking, emptying and growing one point at a time
  // must all stay in this block, and an unchanged address at the end shows that they did.
  const Vec3* storage = line->positions();
  for (int frame = 0; frame < 5; ++frame) {
    line->SetPositions(small);
    line->SetPositions(big);
    line->SetPositionCount(0);
    for (int i = 0; i < 40; ++i) {
      line->SetPositionCount(i + 1);
      line->SetPosition(i, {float(i), 0, 0});
    }
  }
  EXPECT_EQ(line->positions(), storage);
  EXPECT_EQ(line->GetPosition(39), (Vec3{39, 0, 0}));
}

TEST(SpriteRenderer, SimpleModeTakesTheSpriteSizeSlicedKeepsItsOwn) {
  World w;
  auto sprite = std::make_shared<Sprite>();
  sprite->width = 200;
  sprite->height = 50;
  sprite->pixelsPerUnit = 100;
  auto* simple = GameObject::Create("s")->AddComponent<SpriteRenderer>();
  simple->SetSprite(sprite);
  // Pixels over pixelsPerUnit: 200 / 100 = 2 wide and 50 / 100 = 0.5 high.
  EXPECT_EQ(simple->size, (Vec2{2, 0.5f}));
  auto* sliced = GameObject::Create("t")->AddComponent<SpriteRenderer>();
  // The mode is set before the sprite, because SetSprite goes by it when it decides whether to
  // overwrite size.
  sliced->drawMode = SpriteDrawMode::Sliced;
  sliced->size = {3, 1};
  sliced->SetSprite(sprite);
  EXPECT_EQ(sliced->size, (Vec2{3, 1}));
}

// A sprite renderer left without a picture is named in the log, inactive ones too (effects
// wait switched off), and renderers with a picture are not.
TEST(SpriteCheck, NamesEveryRendererWithoutAPictureByItsPath) {
  World w;
  GameObject* root = GameObject::Create("Root");
  GameObject* flash = GameObject::Create("Flash", root->transform());
  flash->AddComponent<SpriteRenderer>();
  flash->SetActive(false);
  // Has a picture and sits under the inactive Flash, so it must not add to the count of 1.
  GameObject* drawn = GameObject::Create("Drawn", flash->transform());
  drawn->AddComponent<SpriteRenderer>()->sprite = std::make_shared<Sprite>();
  GameObject::Create("Elsewhere")->AddComponent<SpriteRenderer>();  // not under the root

  testing_support::LogCapture log;
  EXPECT_EQ(LogSpritesWithoutPicture(*root, "test scene"), 1);
  const auto errors = log.At(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("test scene"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("'Root/Flash'"), std::string::npos) << errors[0];

  // The first error would otherwise still be in the capture and fail the check for an empty log.
  log.Clear();
  flash->GetComponent<SpriteRenderer>()->sprite = std::make_shared<Sprite>();
  EXPECT_EQ(LogSpritesWithoutPicture(*root, "test scene"), 0);
  EXPECT_TRUE(log.At(LogLevel::Error).empty());
}

}  // namespace
