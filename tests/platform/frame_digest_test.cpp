// The fingerprint that lets the window skip frames: every change the renderer would show
// must move it, and a frame rebuilt to the same picture must not.
#include "platform/frame_digest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/renderer.h"

namespace {

using engine::Color;
using engine::GameObject;

// One of each kind of thing the digest has to notice: a mesh, a sprite, a filled image and a text,
// with a camera and a light. The pointers are kept so that a case can change a single property and
// leave the rest alone. `world` comes first because the constructor's body creates its objects in
// it.
struct Scene {
  engine::World world;
  GameObject* camera = nullptr;
  GameObject* tube = nullptr;
  engine::MeshRef mesh;
  engine::MaterialRef material;
  engine::SpriteRenderer* sprite = nullptr;
  engine::Image* image = nullptr;
  engine::Text* label = nullptr;
  engine::RectTransform* labelRect = nullptr;
  platform::Light light;

  Scene() {
    camera = GameObject::Create("Camera");
    camera->transform()->SetPosition({0, 0, 10});
    camera->AddComponent<engine::Camera>();

    tube = GameObject::Create("Tube");
    mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->normals.assign(3, {0, 0, 1});
    mesh->subMeshes = {{0, 1, 2}};
    tube->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    material = std::make_shared<engine::Material>();
    tube->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);

    GameObject* s = GameObject::Create("Sprite");
    sprite = s->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = std::make_shared<engine::Sprite>();

    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<engine::Canvas>()->referenceResolution = {90, 160};
    canvasObj->AddComponent<engine::RectTransform>();
    GameObject* bar = GameObject::Create("Bar", canvasObj->transform());
    bar->AddComponent<engine::RectTransform>()->SetSizeDelta({40, 10});
    image = bar->AddComponent<engine::Image>();
    // Gives the fill amount case a fill to shorten.
    image->type = engine::Image::Type::Filled;
    GameObject* text = GameObject::Create("Label", canvasObj->transform());
    labelRect = text->AddComponent<engine::RectTransform>();
    labelRect->SetSizeDelta({80, 40});
    label = text->AddComponent<engine::Text>();
    label->text = "LEVEL 3";
  }

  // Light and background are handed in rather than found in the world. The background is black on
  // every call, so a moved hash comes from the scene or the light.
  uint64_t Digest(platform::FrameDigest& d) { return d.Of(world, light, Color::Black()).hash; }
};

// Each case makes one change between two digests of the same scene; `shows` says whether the hash
// has to differ. The cases marked false matter as much as the others: a hash that moved on them
// would have unchanged frames drawn again.
TEST(FrameDigest, EveryVisibleChangeMovesItAndNothingElseDoes) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    bool shows;
  } cases[] = {
      {"nothing", [](Scene&) {}, false},
      {"a frame stepped", [](Scene& s) { s.world.Step(1.0f / 60); }, false},
      // A rope's tube is rebuilt every frame, usually to the very same vertices.
      {"mesh rebuilt the same",
       [](Scene& s) {
         // The vertices are copied out before `Clear` and put back unchanged. `MarkChanged` is
         // still called, so a digest that merely counted change marks would fail here; it has to
         // go by the contents. Writing to `subMeshes[0]` relies on `Clear` leaving that entry in
         // place.
         auto v = s.mesh->vertices;
         s.mesh->Clear();
         s.mesh->vertices = v;
         s.mesh->normals.assign(3, {0, 0, 1});
         s.mesh->subMeshes[0] = {0, 1, 2};
         s.mesh->MarkChanged();
       },
       false},
      {"mesh vertex moved",
       [](Scene& s) {
         s.mesh->vertices[1].x = 1.01f;
         s.mesh->MarkChanged();
       },
       true},
      {"object moved",
       [](Scene& s) {
         // A thousandth of a unit must already count, so positions cannot be rounded coarsely
         // before hashing.
         s.tube->transform()->SetPosition({0.001f, 0, 0});
       },
       true},
      {"object hidden", [](Scene& s) { s.tube->SetActive(false); }, true},
      {"material colour", [](Scene& s) { s.material->color = Color::Red(); }, true},
      {"material glow",
       [](Scene& s) {
         s.material->emission = {0.1f, 0, 0, 1};
       },
       true},
      {"material swapped",
       [](Scene& s) {
         // The new material is default-made, just like the one it replaces, and yet the hash must
         // move: equal settings in another material object still count as a change.
         s.tube->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(
             std::make_shared<engine::Material>());
       },
       true},
      {"sprite tint", [](Scene& s) { s.sprite->color.a = 0.5f; }, true},
      {"camera moved",
       [](Scene& s) {
         s.camera->transform()->SetPosition({0, 0, 9});
       },
       true},
      {"light turned", [](Scene& s) { s.light.direction.x += 0.1f; }, true},
      {"fill amount", [](Scene& s) { s.image->SetFillAmount(0.5f); }, true},
      {"image colour",
       [](Scene& s) {
         s.image->color = {0, 1, 0, 1};
       },
       true},
      {"text changed", [](Scene& s) { s.label->text = "LEVEL 4"; }, true},
      {"text bold", [](Scene& s) { s.label->bold = true; }, true},
      {"text moved",
       [](Scene& s) {
         s.labelRect->SetAnchoredPosition({0, 5});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene and digest for each case keep changes from adding up. Within a case the same
    // digest object is asked twice, so whatever it keeps from the first call must not hide the
    // change from the second.
    Scene s;
    platform::FrameDigest digest;
    const uint64_t before = s.Digest(digest);
    c.change(s);
    EXPECT_EQ(s.Digest(digest) != before, c.shows);
  }
}

// Covers the `moving` flag, which `Scene::Digest` leaves out. A particle system with nothing
// emitted does not set it; five particles do, at once, with no world step in between.
TEST(FrameDigest, ParticlesInFlightCountAsMotion) {
  Scene s;
  GameObject* fx = GameObject::Create("Confetti");
  auto* ps = fx->AddComponent<engine::ParticleSystem>();
  fx->AddComponent<engine::ParticleSystemRenderer>();
  platform::FrameDigest digest;
  EXPECT_FALSE(digest.Of(s.world, s.light, Color::Black()).moving);
  ps->Emit(5);
  EXPECT_TRUE(digest.Of(s.world, s.light, Color::Black()).moving);
}

}  // namespace
