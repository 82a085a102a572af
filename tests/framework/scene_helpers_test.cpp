/*
 * Exercises the small helpers that game code uses on scene objects: timed and event-driven
 * dismissal, tree walks, transform setters, physics, clip, particle and fade helpers, and device
 * checks. The fixture holds one world, and time moves only through Frames, so a test decides
 * exactly when timers, routines and delayed destruction take effect. Ptr references serve to
 * observe destruction, because they compare equal to null once their object is gone. Several
 * helpers reach only direct children while others walk the whole tree, and the expectations fix
 * which does which.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/rect_transform.h"
#include "framework/animation_event.h"
#include "framework/auto_desactive.h"
#include "framework/cutils.h"
#include "framework/device_util.h"
#include "framework/engine_extension.h"
#include "framework/transform_extension.h"

using namespace GGame;
using engine::GameObject;
using engine::Ptr;
using engine::Vec2;
using engine::Vec3;

namespace {

// A fixed step keeps timing repeatable: 45 frames are 0.75 seconds.
constexpr float kDt = 1.0f / 60.0f;

class SceneHelpersTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
  std::vector<std::string> Names(const std::vector<GameObject*>& objs) {
    std::vector<std::string> out;
    for (auto* o : objs) out.push_back(o->name());
    return out;
  }
  engine::World world;
};

TEST_F(SceneHelpersTest, AnimationEventCallsEverySubscription) {
  auto* ev = GameObject::Create("anim")->AddComponent<AnimationEvent>();
  // Raising the event with an empty subscriber list has to be harmless.
  ev->OnAnimFinished();  // nobody listens: nothing happens
  int calls = 0;
  auto h = [&] { ++calls; };
  // The same callable is added twice and both entries count. Removing the first handle leaves one,
  // so the total goes from 2 to 3.
  auto first = ev->onAnimFinished.Add(h);
  ev->onAnimFinished.Add(h);
  ev->OnAnimFinished();
  EXPECT_EQ(calls, 2);
  ev->onAnimFinished.Remove(first);
  ev->OnAnimFinished();
  EXPECT_EQ(calls, 3);
}

// Each run of 45 frames outlasts the 0.5 second delay. With the time scale at 0, only the timer
// that ignores it can expire. The other has to stand still and then finish in the second run, once
// the scale is back at 1.
TEST_F(SceneHelpersTest, AutoDesactiveTimerCountsTheChosenClock) {
  struct Case {
    bool ignoreTimeScale;
    bool goneWhilePaused;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.ignoreTimeScale);
    auto* obj = GameObject::Create("fx");
    auto* auto_ = obj->AddComponent<AutoDesactive>();
    auto_->Delay = 0.5f;
    auto_->IgnoreTimeScale = c.ignoreTimeScale;
    Ptr<GameObject> ref(obj);
    // The delay and the choice of clock are set before Init, so the countdown starts with them.
    auto_->Init();
    world.time().timeScale = 0;
    Frames(45);
    EXPECT_EQ(ref == nullptr, c.goneWhilePaused);
    world.time().timeScale = 1;
    Frames(45);
    EXPECT_EQ(ref, nullptr);
  }
}

TEST_F(SceneHelpersTest, AutoDesactiveDismissPaths) {
  struct Case {
    bool byAnim, whenInvisible;
    int path;  // 0: int animation id, 1: string animation id, 2: Desactive
    bool gone;
  };
  // Both animation callbacks destroy the object only when DismissByAnimEvent is set. Desactive
  // destroys it only with DismissWhenInvisible; without that flag the object survives but is left
  // inactive.
  const Case cases[] = {
      {true, false, 0, true},   {true, false, 1, true}, {false, false, 0, false},
      {false, false, 1, false}, {false, true, 2, true}, {false, false, 2, false},
  };
  for (const auto& c : cases) {
    auto* obj = GameObject::Create("popup");
    auto* a = obj->AddComponent<AutoDesactive>();
    a->DismissByAnimEvent = c.byAnim;
    a->DismissWhenInvisible = c.whenInvisible;
    Ptr<GameObject> ref(obj);
    if (c.path == 0) a->OnAnimationPlayFinished(3);
    if (c.path == 1) a->OnAnimationPlayFinished2("close");
    if (c.path == 2) a->Desactive();
    EXPECT_NE(ref, nullptr);  // destruction waits for the end of the frame
    Frames(1);
    EXPECT_EQ(ref == nullptr, c.gone) << c.path << c.byAnim << c.whenInvisible;
    // The reference is tested first because in the destroying cases there is no object left to
    // ask.
    if (ref && c.path == 2) {
      EXPECT_FALSE(ref->activeSelf());
    }
  }
}

TEST_F(SceneHelpersTest, TreeWalksPopThenPushChildren) {
  auto* root = GameObject::Create("root");
  auto* a = GameObject::Create("A", root->transform());
  GameObject::Create("A1", a->transform());
  auto* b = GameObject::Create("B", root->transform());
  GameObject::Create("B1", b->transform());
  GameObject::Create("B2", b->transform());
  // The walk uses a stack, so siblings come out in reverse. Popping root pushes A and B; B is
  // popped first and pushes B1 and B2; then B2, B1, A and finally A1 follow. Code that needs
  // sibling order cannot rely on this result.
  const std::vector<std::string> order{"root", "B", "B2", "B1", "A", "A1"};
  EXPECT_EQ(Names(CUtils::GetAllGameObjects(root)), order);
  std::vector<GameObject*> fromTransforms;
  for (auto* t : TransformExtension::GetAllChildren(root->transform()))
    fromTransforms.push_back(t->gameObject());
  EXPECT_EQ(Names(fromTransforms), order);
  EXPECT_TRUE(CUtils::GetAllGameObjects(nullptr).empty());
}

TEST_F(SceneHelpersTest, DestroyChildrenTakesDirectChildrenAtFrameEnd) {
  auto* lonely = GameObject::Create("lonely");
  TransformExtension::DestroyChildren(lonely->transform());
  Frames(1);
  // A parent without children is left alone; the call never takes the object it is given.
  EXPECT_NE(Ptr<GameObject>(lonely), nullptr);

  auto* layer = GameObject::Create("PopLayer");
  Ptr<GameObject> c1(GameObject::Create("c1", layer->transform()));
  Ptr<GameObject> c2(GameObject::Create("c2", layer->transform()));
  TransformExtension::DestroyChildren(layer->transform());
  // Destruction is only queued at this point, so the children still count until the frame ends.
  // Code that refills the parent in the same frame sees old and new children together.
  EXPECT_EQ(layer->transform()->childCount(), 2);
  Frames(1);
  EXPECT_EQ(c1, nullptr);
  EXPECT_EQ(c2, nullptr);
  EXPECT_EQ(layer->transform()->childCount(), 0);
}

TEST_F(SceneHelpersTest, TransformSettersTouchOneCoordinate) {
  auto* parent = GameObject::Create("p");
  parent->transform()->SetLocalPosition({10, 20, 30});
  auto* t = GameObject::Create("t", parent->transform())->transform();
  t->SetLocalPosition({1, 2, 3});
  TransformExtension::SetWorldY(t, 5);
  // The parent sits at y = 20, so a world y of 5 means a local y of 5 - 20 = -15.
  EXPECT_EQ(t->localPosition(), (Vec3{1, -15, 3}));
  TransformExtension::SetWorldYOffset(t, 1);
  TransformExtension::SetLocalXOffset(t, 2);
  TransformExtension::SetLocalZ(t, -1);
  // World y goes from 5 to 6, local x from 1 to 3 and local z to -1. Adding the parent's (10, 20,
  // 30) gives (13, 6, 29).
  EXPECT_EQ(t->position(), (Vec3{13, 6, 29}));
  TransformExtension::SetScaleY(t, 4);
  EXPECT_EQ(t->localScale(), (Vec3{1, 4, 1}));

  auto* rect = GameObject::Create("r")->AddComponent<engine::RectTransform>();
  rect->SetAnchoredPosition({3, 4});
  TransformExtension::SetAnchoredPosYOffset(rect, 2);
  EXPECT_EQ(rect->anchoredPosition(), (Vec2{3, 6}));
  TransformExtension::SetAnchoredPosY(rect, -1);
  EXPECT_EQ(rect->anchoredPosition(), (Vec2{3, -1}));

  // The prefab is a factory that builds a new object per call, and the position set inside it has
  // to survive parenting as a local position.
  engine::Prefab prefab("Star", [] {
    auto* o = GameObject::Create("Star");
    o->transform()->SetLocalPosition({1, 1, 0});
    return o;
  });
  auto* added = TransformExtension::AddChildFromPrefab(parent->transform(), prefab, "Star7");
  EXPECT_EQ(added->parent(), parent->transform());
  EXPECT_EQ(added->localPosition(), (Vec3{1, 1, 0}));
  EXPECT_EQ(added->gameObject()->name(), "Star7");
  // Without a name argument the object keeps the name its factory gave it.
  EXPECT_EQ(
      TransformExtension::AddChildFromPrefab(parent->transform(), prefab)->gameObject()->name(),
      "Star");
}

TEST_F(SceneHelpersTest, VectorHelpersAndExplosions) {
  // Angles are in degrees and turn counter-clockwise, taking +x to +y.
  Vec2 r = EngineExtension::Rotate({1, 0}, 90);
  EXPECT_NEAR(r.x, 0, 1e-6);
  EXPECT_NEAR(r.y, 1, 1e-6);
  EXPECT_EQ(EngineExtension::XZ({1, 2, 3}), (Vec2{1, 3}));
  EXPECT_EQ(EngineExtension::UpdateXZ({1, 2, 3}, 7, 8), (Vec3{7, 2, 8}));
  EXPECT_EQ(EngineExtension::Multiply({1, 2, 3}, {2, 3, 4}), (Vec3{2, 6, 12}));

  auto* obj = GameObject::Create("body");
  obj->transform()->SetPosition({0.5f, 0, 0});
  auto* body = obj->AddComponent<engine::Rigidbody2D>();
  // Gravity is switched off because a frame is stepped further down and the velocity is then
  // expected to be exactly zero.
  body->gravityScale = 0;
  // The falloff subtracts the distance itself, 1 - 0.5. Scaling it by the fourth argument, as 1 -
  // 0.5 / 9, would give about 1.89 instead of 1. Impulse mode changes the velocity at once, so no
  // frame is needed before the check.
  EngineExtension::AddExplosionForce1(body, 2, {0, 0}, 9, 0, engine::ForceMode2D::Impulse);
  EXPECT_NEAR(body->velocity.x, 1, 1e-6);  // 2 x (1 - 0.5) along +x
  EXPECT_NEAR(body->velocity.y, 0, 1e-6);

  // A body at the centre has no direction: no force rather than a NaN velocity.
  body->velocity = {};
  EngineExtension::AddExplosionForce1(body, 2, {0.5f, 0}, 1, 0, engine::ForceMode2D::Impulse);
  EXPECT_EQ(body->velocity, (Vec2{}));
  // This variant is checked after a step, so that a force still pending on the body would show in
  // its velocity.
  EngineExtension::AddExplosionForce(body, 5, {0.5f, 0, 0}, 0);
  Frames(1);
  EXPECT_TRUE(body->velocity.IsFinite());
  EXPECT_EQ(body->velocity, (Vec2{}));

  auto* sr = GameObject::Create("s")->AddComponent<engine::SpriteRenderer>();
  sr->size = {2, 3};
  EngineExtension::SetWidth(sr, 5);
  EXPECT_EQ(sr->size, (Vec2{5, 3}));
}

TEST_F(SceneHelpersTest, ClipPlayerHelpers) {
  auto* player = GameObject::Create("anim")->AddComponent<engine::ClipPlayer>();
  std::vector<float> shown;
  player->AddClip("Open", 2, [&](float t) { shown.push_back(t); });
  EngineExtension::MoveToNormalizedTime(player, 0.5f);
  // Stops the test here if nothing was sampled, since back() on an empty vector is undefined.
  ASSERT_FALSE(shown.empty());
  // The clip callback receives normalised time, so half the clip arrives as 0.5. The pose is shown
  // at once, without a frame and without starting playback.
  EXPECT_FLOAT_EQ(shown.back(), 0.5f);
  EXPECT_FALSE(player->isPlaying());

  // Moves the clip away from its start so that the rewind to 0 can be seen.
  player->defaultState()->SetNormalizedTime(0.7f);
  EngineExtension::PlayFromStart(player);
  EXPECT_TRUE(player->IsPlaying("Open"));
  EXPECT_FLOAT_EQ(player->defaultState()->normalizedTime(), 0);

  auto* empty = GameObject::Create("none")->AddComponent<engine::ClipPlayer>();
  EngineExtension::MoveToNormalizedTime(empty, 0.5f);  // no clip: nothing to show
  EngineExtension::PlayFromStart(empty);
  EXPECT_FALSE(empty->isPlaying());
}

TEST_F(SceneHelpersTest, ParticleHelpersReachTheRightObjects) {
  auto make = [](const char* name, engine::Transform* parent, bool particles) {
    auto* o = GameObject::Create(name, parent);
    if (particles)  // quiet to begin with
      o->AddComponent<engine::ParticleSystem>()->Stop(
          false, engine::ParticleStopBehavior::StopEmittingAndClear);
    return o;
  };
  // The tree has a particle system on root, on its direct child, and on a grandchild below a plain
  // object. That separates helpers that stop at direct children from those that go deeper.
  auto* root = make("root", nullptr, true);
  auto* child = make("child", root->transform(), true);
  auto* plain = make("plain", root->transform(), false);
  auto* grand = make("grand", plain->transform(), true);

  // Play reaches the direct child only: neither the root passed in nor the grandchild below the
  // plain object starts.
  EngineExtension::PlayParticle(root->transform());
  EXPECT_FALSE(root->GetComponent<engine::ParticleSystem>()->isPlaying());
  EXPECT_TRUE(child->GetComponent<engine::ParticleSystem>()->isPlaying());
  EXPECT_FALSE(grand->GetComponent<engine::ParticleSystem>()->isPlaying());
  EngineExtension::StopParticle(root->transform());
  EXPECT_FALSE(child->GetComponent<engine::ParticleSystem>()->isEmitting());

  // Scaling covers the root and its descendants at any depth, but only objects that carry
  // particles, so plain keeps 1. Local scales are set, and they multiply down the tree: child ends
  // up at 4 in world space.
  EngineExtension::ScaleParticle(root->transform(), 2);
  EXPECT_EQ(root->transform()->localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(child->transform()->localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(plain->transform()->localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(grand->transform()->localScale(), (Vec3{2, 2, 2}));
}

// An empty component whose only job is to start and own the fade routines.
class Host : public engine::Component {};

TEST_F(SceneHelpersTest, FadeEasesOverItsDurationAndLandsExactly) {
  auto* obj = GameObject::Create("panel");
  auto* group = obj->AddComponent<engine::CanvasGroup>();
  auto* host = obj->AddComponent<Host>();
  group->alpha = 0;
  host->StartRoutine(CUtils::FadeIn(group, 1, 0.1f));
  // The fade lasts 0.1 seconds, or 6 frames. Two frames fall inside it, and ten more run well past
  // the end, where alpha has to land on the target exactly and not overshoot.
  Frames(2);
  EXPECT_GT(group->alpha, 0);
  EXPECT_LT(group->alpha, 1);
  Frames(10);
  EXPECT_FLOAT_EQ(group->alpha, 1);

  host->StartRoutine(CUtils::FadeOut(group, 0.25f, 0));  // no duration: set at once
  // No frame is stepped before this check, so the routine has to run its first part inside
  // StartRoutine.
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);

  auto* other = GameObject::Create("other")->AddComponent<engine::CanvasGroup>();
  // The host sits on a different object from the group, so the routine outlives its target and has
  // to check for it before each write.
  host->StartRoutine(CUtils::FadeOut(other, 0, 1));
  world.Destroy(other->gameObject());
  Frames(5);  // the faded group is gone: the routine ends quietly
}

TEST_F(SceneHelpersTest, OpacityKeepsColour) {
  auto* obj = GameObject::Create("o");
  auto* own = obj->AddComponent<engine::SpriteRenderer>();
  own->color = {0.2f, 0.4f, 0.6f, 1};
  auto* child = GameObject::Create("c", obj->transform())->AddComponent<engine::SpriteRenderer>();
  GameObject::Create("bare", obj->transform());
  auto* grand = GameObject::Create("g", child->transform())->AddComponent<engine::SpriteRenderer>();
  // Only the object and its direct children change, despite the wider name: the grandchild keeps
  // alpha 1. A child without a renderer is skipped, and a null object is accepted.
  CUtils::SetSpriteOpacityWithChildren(obj, 0.5f);
  CUtils::SetSpriteOpacityWithChildren(nullptr, 0.5f);
  EXPECT_EQ(own->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
  EXPECT_FLOAT_EQ(child->color.a, 0.5f);
  EXPECT_FLOAT_EQ(grand->color.a, 1);
}

TEST_F(SceneHelpersTest, DeviceChecks) {
  struct Case {
    const char* model;
    int w, h;
    bool notched, ipad;
  };
  // Either the model or the screen size can mark a device as notched. The first row passes on its
  // model alone, as its 1080 x 1920 size fails in the eighth. The 1125 x 2436 and 720 x 1560 sizes
  // count in both orientations for an unrelated model. Model matching is case-sensitive here,
  // while the tablet check ignores case and surrounding blanks.
  const Case cases[] = {
      {"iPhone10,3", 1080, 1920, true, false}, {"iPhone11,8", 828, 1792, true, false},
      {"iPhone12,1", 828, 1792, false, false}, {"Pixel", 1125, 2436, true, false},
      {"Pixel", 2436, 1125, true, false},      {"Pixel", 720, 1560, true, false},
      {"Pixel", 1560, 720, true, false},       {"Pixel", 1080, 1920, false, false},
      {"  iPad7,5 ", 1536, 2048, false, true}, {"IPAD", 1536, 2048, false, true},
      {"iphone10,3", 1, 1, false, false},
  };
  for (const auto& c : cases) {
    // The device is changed between rows, so both checks have to read it on each call; a cached
    // answer would fail.
    world.device().model = c.model;
    world.device().SetScreen(c.w, c.h);
    EXPECT_EQ(DeviceUtil::IsIphoneXDevice(), c.notched) << c.model << " " << c.w << "x" << c.h;
    EXPECT_EQ(CUtils::IsIpad(), c.ipad) << c.model;
  }
}

}  // namespace
