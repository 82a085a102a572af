/*
 * Attaches each small behaviour to an object in an engine::World, steps that world by hand and
 * reads the result back from transforms, bodies, materials or rects. The fixture gives each test
 * its own World, while tests that loop over a table share one World between cases and destroy the
 * case's objects at the end of a pass. Fields set between AddComponent and the first Step are in
 * place when the start hook runs, because the hook belongs to that step. The notch layout differs:
 * its result is expected right after AddComponent, with no step at all.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gfx/particle_system.h"
#include "engine/math/quat.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/rect_transform.h"
#include "fx/align_to_view.h"
#include "fx/auto_destroy.h"
#include "fx/custom_gravity.h"
#include "fx/item_move.h"
#include "fx/item_rotate.h"
#include "fx/particle_modify.h"
#include "fx/ui_rect_layout.h"

using engine::GameObject;
using engine::Vec3;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class BehavioursTest : public ::testing::Test {
 protected:
  // Cuts the time into frames of at most `frame` seconds, the last one shortened to fit. The 1e-6
  // limit swallows the float residue of the repeated subtraction, so no stray tiny frame follows.
  // The argument is unscaled time: with timeScale 0 the frames still run but add no game time.
  void Run(float seconds, float frame = 0.05f) {
    for (; seconds > 1e-6f; seconds -= frame) world.Step(std::min(frame, seconds));
  }
  engine::World world;
};

TEST_F(BehavioursTest, AutoDestroyRemovesItsObjectAfterTheDelayOfGameTime) {
  struct Case {
    float timeScale, seconds;
    bool alive;
  };
  // The runs lie on both sides of the 0.3 s delay whether or not the 0.02 s starting step counts
  // towards it: 0.25 + 0.02 = 0.27 s is still short, and 0.35 s is enough alone. At scale 0, two
  // seconds of frames leave the object alive.
  const Case cases[] = {{1, 0.25f, true}, {1, 0.35f, false}, {0, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " after " << c.seconds);
    world.time().timeScale = c.timeScale;
    GameObject* o = GameObject::Create("Burst");
    engine::Ptr<AutoDestroy> d = o->AddComponent<AutoDestroy>();
    EXPECT_FLOAT_EQ(d->delay, 0.3f);
    world.Step(0.02f);  // its start hook
    Run(c.seconds);
    // The engine::Ptr compares equal to null once its object is destroyed, which a raw pointer
    // would not. It also guards the cleanup below, since `o` dangles after the behaviour has
    // removed the object.
    EXPECT_EQ(d != nullptr, c.alive);
    if (d) world.DestroyImmediate(o);
  }
}

TEST_F(BehavioursTest, ParticleModifyGivesEachRendererItsOwnColouredMaterial) {
  auto shared = std::make_shared<engine::Material>();
  shared->color = engine::Color::White();
  engine::ParticleSystemRenderer* a =
      GameObject::Create("A")->AddComponent<engine::ParticleSystemRenderer>();
  engine::ParticleSystemRenderer* b =
      GameObject::Create("B")->AddComponent<engine::ParticleSystemRenderer>();
  GameObject* gone = GameObject::Create("Gone");
  auto* c = gone->AddComponent<engine::ParticleSystemRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  c->SetSharedMaterial(shared);
  auto* modify = GameObject::Create("Fx")->AddComponent<ParticleModify>();
  // The middle entry's object is destroyed after the list is filled, so SetColor meets a dead
  // entry between two live ones. Finding b red shows that the loop went on past it.
  modify->PsrColorNeedSets = {a, c, b};
  world.DestroyImmediate(gone);
  const engine::Color red{1, 0, 0, 1};
  modify->SetColor(red);
  for (engine::ParticleSystemRenderer* r : {a, b}) {
    EXPECT_EQ(r->sharedMaterial()->color, red);
    EXPECT_NE(r->sharedMaterial(), shared);
  }
  EXPECT_NE(a->sharedMaterial(), b->sharedMaterial());
  EXPECT_EQ(shared->color, engine::Color::White()) << "the shared material stays as it was";
}

// A pause (time scale 0) in the middle adds nothing: the pull counts game time only.
TEST_F(BehavioursTest, CustomGravityPullsEveryMassAlikeAndNotWhilePaused) {
  struct Case {
    float mass;
    int pausedFrames;
  };
  // The pull adds up to 9.81 x 2 x 1 s = 19.62 downwards in every case, whatever the mass. The 100
  // paused frames of 0.1 s would add another 196.2 if unscaled time were counted.
  for (Case c : {Case{1, 0}, Case{5, 0}, Case{1, 100}}) {
    SCOPED_TRACE(testing::Message() << "mass " << c.mass << ", paused " << c.pausedFrames);
    GameObject* o = GameObject::Create("Coin");
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->mass = c.mass;
    auto* g = o->AddComponent<CustomGravity>();
    g->Rigidbody = body;
    g->gravityScale = 2;
    Run(0.5f, 0.1f);
    world.time().timeScale = 0;
    for (int i = 0; i < c.pausedFrames; ++i) world.Step(0.1f);
    world.time().timeScale = 1;
    Run(0.5f, 0.1f);
    // The body's built-in gravity has to be off, otherwise the engine's pull would come on top of
    // the custom one.
    EXPECT_FALSE(body->useGravity);
    ExpectNear(body->velocity, {0, -9.81f * 2, 0}, 1e-3f);
    world.DestroyImmediate(o);
  }
}

// The start hook brings both ends to the object's height and the object onto the path.
TEST_F(BehavioursTest, ItemMoveStartsOnItsPath) {
  struct Case {
    Vec3 object, start, end, expected;
  };
  // The object's x picks the point on the path. In the first case x = 3 lies 0.3 of the way from 0
  // to 10, so z becomes 0.3 x 2 = 0.6, while y stays at the object's own 1.
  const Case cases[] = {
      {{3, 1, 9}, {0, 5, 0}, {10, 5, 2}, {3, 1, 0.6f}},
      {{20, 1, 0}, {0, 5, 0}, {10, 5, 2}, {10, 1, 2}},  // beyond the end: clamped
      {{3, 1, 0}, {4, 5, 1}, {4, 0, 3}, {4, 1, 1}},     // no x extent: the start point
  };
  for (const Case& c : cases) {
    GameObject* s = GameObject::Create("S");
    GameObject* e = GameObject::Create("E");
    s->transform()->SetPosition(c.start);
    e->transform()->SetPosition(c.end);
    GameObject* o = GameObject::Create("Item");
    o->transform()->SetPosition(c.object);
    auto* m = o->AddComponent<ItemMove>();
    m->StartPoint = s->transform();
    m->EndPoint = e->transform();
    // With movement off, the step leaves the object where the start hook put it, so the check sees
    // the placement alone.
    m->Move = false;
    world.Step(0.02f);
    ExpectNear(o->transform()->position(), c.expected);
    EXPECT_NEAR(s->transform()->position().y, c.object.y, 1e-5);
    EXPECT_NEAR(e->transform()->position().y, c.object.y, 1e-5);
    for (GameObject* g : {s, e, o}) world.DestroyImmediate(g);
  }
}

TEST_F(BehavioursTest, ItemMoveLandsOnTheTargetAndTurnsBack) {
  GameObject* s = GameObject::Create("S");
  GameObject* e = GameObject::Create("E");
  e->transform()->SetPosition({1, 0, 0});
  GameObject* o = GameObject::Create("Item");
  auto* m = o->AddComponent<ItemMove>();
  m->StartPoint = s->transform();
  m->EndPoint = e->transform();
  m->Speed = 3;
  // This one step runs the start hook and already moves the item: 3 x 0.25 = 0.75.
  world.Step(0.25f);  // 0.75 of the 1 unit
  ExpectNear(o->transform()->position(), {0.75f, 0, 0});
  EXPECT_TRUE(m->Forward);
  world.Step(0.25f);  // the step overshoots: lands on the end
  ExpectNear(o->transform()->position(), {1, 0, 0});
  EXPECT_FALSE(m->Forward);
  // The 0.5 units of overshoot were dropped, not reflected, so the way back starts at exactly 1
  // and 3 x 0.1 leads to 0.7.
  world.Step(0.1f);
  ExpectNear(o->transform()->position(), {0.7f, 0, 0});
}

TEST_F(BehavioursTest, ItemRotateWrapsPastAFullTurn) {
  GameObject* o = GameObject::Create("Gem");
  o->transform()->SetLocalEulerAngles({20, 0, 0});
  auto* r = o->AddComponent<ItemRotate>();
  for (int i = 0; i < 72; ++i) world.Step(0.5f);  // 36 s at 10 degrees per second
  // Each step adds 5 degrees, so 72 steps make exactly 360, which is kept; only a value beyond it
  // wraps, 365 becoming 5. The x tilt of 20 has to survive the turning about y.
  EXPECT_FLOAT_EQ(r->m_value, 360);
  world.Step(0.5f);
  EXPECT_FLOAT_EQ(r->m_value, 5);
  const Vec3 e = o->transform()->localEulerAngles();
  EXPECT_NEAR(e.y, 5, 1e-2);
  EXPECT_NEAR(e.x, 20, 1e-2);
  r->Rotate = false;
  world.Step(0.5f);
  EXPECT_FLOAT_EQ(r->m_value, 5);
}

TEST_F(BehavioursTest, AlignToViewFollowsTheMainCameraOnceThereIsOne) {
  GameObject* label = GameObject::Create("Label");
  auto* align = label->AddComponent<AlignToView>();
  // No camera exists yet, so the label keeps its identity rotation. The behaviour has to look
  // again in a later step, since the camera appears only after its start.
  world.Step(0.02f);
  EXPECT_EQ(align->AlignToCamera, nullptr);
  EXPECT_EQ(label->transform()->rotation(), engine::Quat{});
  GameObject* cam = GameObject::Create("Cam");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  cam->transform()->SetRotation(engine::Quat::Euler(40, 10, 0));
  world.Step(0.02f);
  EXPECT_EQ(align->AlignToCamera.get(), cam->GetComponent<engine::Camera>());
  const engine::Quat want = cam->transform()->rotation();
  const engine::Quat got = label->transform()->rotation();
  EXPECT_NEAR(got.x, want.x, 1e-5);
  EXPECT_NEAR(got.y, want.y, 1e-5);
  EXPECT_NEAR(got.w, want.w, 1e-5);
}

TEST_F(BehavioursTest, UIRectLayoutLowersTopStretchedRectsOnNotchedPhones) {
  struct Case {
    const char* model;
    int w, h;
    float anchorMaxX;
    float expectedOffsetMaxY;
  };
  // Lowering means 44 units off the top offset, from -10 to -54. Tall screens qualify in either
  // orientation (2436/1125 and 1560/720 are both about 2.17), and 1080x1920 (about 1.78) only
  // through the iPhone10,3 model name. In the last case the right anchor at 0.5 means the rect
  // isn't stretched across the width, so it stays put.
  const Case cases[] = {
      {"Generic", 1125, 2436, 1, -54},    {"Generic", 2436, 1125, 1, -54},
      {"Generic", 720, 1560, 1, -54},     {"iPhone10,3", 1080, 1920, 1, -54},
      {"iPhone11,8", 828, 1792, 1, -54},  {"Generic", 1080, 1920, 1, -10},
      {"Generic", 1125, 2436, 0.5f, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " " << c.w << "x" << c.h);
    world.device().model = c.model;
    world.device().SetScreen(c.w, c.h);
    GameObject* o = GameObject::Create("TopBar");
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 1}, {c.anchorMaxX, 1});
    rect->SetOffsetMax({7, -10});
    // Added last on purpose: the checks follow without a Step, so the model, screen size, anchors
    // and offset must already be set.
    o->AddComponent<UIRectLayout>();
    EXPECT_NEAR(rect->offsetMax().y, c.expectedOffsetMaxY, 1e-4);
    EXPECT_NEAR(rect->offsetMax().x, 7, 1e-4);
    world.DestroyImmediate(o);
  }
}

}  // namespace
