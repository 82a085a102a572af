/*
 * Checks 3D raycasts against boxes, spheres and planes, and how rigid bodies turn forces and
 * gravity into motion. The raycast tests place colliders through Make in the fixture's world, then
 * compare collider and distance, and in places point and normal, with values worked out by hand.
 * The rigid body test uses no fixture: it makes its own worlds, so that each force mode acts on a
 * new body.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/physics3d.h"
#include "engine/physics/rigidbody.h"

using namespace engine;

namespace {

// The collider keeps its default shape unless the test changes it. Expected distances below rely
// on a default box of side 1 and a default sphere radius of 0.5.
template <class T>
T* Make(Vec3 pos, const char* layer = "Default") {
  GameObject* o = GameObject::Create("Shape");
  o->transform()->SetPosition(pos);
  o->SetLayer(Layers::NameToLayer(layer));
  return o->AddComponent<T>();
}

class Physics3DTest : public ::testing::Test {
 protected:
  World world;
};

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(Physics3DTest, RaysFindTheNearestBoxSphereOrPlaneOnTheMask) {
  // Looking down -z from z = 10: a socket box, a sphere beside it and the ground plane.
  auto* ground = Make<PlaneCollider>({0, 0, 0}, "Ground");
  auto* socket = Make<BoxCollider>({0, 0, 1}, "Socket");
  socket->size = {2, 2, 2};  // top face at z = 2
  auto* ball = Make<SphereCollider>({5, 0, 3});
  ball->radius = 1;
  // Left at the default radius, its top is at z = 3.5, so a ray down from z = 10 meets it after
  // 6.5.
  auto* hidden = Make<SphereCollider>({-5, 0, 3}, "Ignore Raycast");

  // A null expected collider means a miss; distance and normal are then not compared.
  struct Case {
    const char* name;
    Ray ray;
    int mask;
    float maxDistance;
    Collider* expected;
    float distance;
    Vec3 normal;
  };
  // This mask leaves out the Ignore Raycast layer, while -1 takes it in: the same ray at x = -5
  // reaches the ground at 10 with one and the hidden sphere at 6.5 with the other.
  const int all = Layers::kAllLayers;
  const Case cases[] = {
      {"socket over ground", {{0, 0, 10}, {0, 0, -1}}, all, kMaxFloat, socket, 8, {0, 0, 1}},
      {"ground only",
       {{0, 0, 10}, {0, 0, -1}},
       Layers::GetMask({"Ground"}),
       kMaxFloat,
       ground,
       10,
       {0, 0, 1}},
      {"socket only",
       {{0, 0, 10}, {0, 0, -2}},
       Layers::GetMask({"Socket"}),
       kMaxFloat,
       socket,
       8,
       {0, 0, 1}},
      {"sphere", {{5, 0, 10}, {0, 0, -1}}, all, kMaxFloat, ball, 6, {0, 0, 1}},
      {"sphere from the side", {{0, 0, 3}, {1, 0, 0}}, all, kMaxFloat, ball, 4, {-1, 0, 0}},
      {"too short", {{0, 0, 10}, {0, 0, -1}}, all, 7.5f, nullptr, 0, {}},
      {"ignore raycast skipped", {{-5, 0, 10}, {0, 0, -1}}, all, kMaxFloat, ground, 10, {0, 0, 1}},
      {"ignore raycast asked for",
       {{-5, 0, 10}, {0, 0, -1}},
       -1,
       kMaxFloat,
       hidden,
       6.5f,
       {0, 0, 1}},
      {"plane from behind", {{3, 3, -4}, {0, 0, 1}}, all, kMaxFloat, ground, 4, {0, 0, -1}},
      {"parallel to plane",
       {{3, 3, -4}, {1, 0, 0}},
       Layers::GetMask({"Ground"}),
       kMaxFloat,
       nullptr,
       0,
       {}},
      {"start inside box", {{0.5f, 0, 1}, {1, 0, 0}}, all, kMaxFloat, socket, 0, {-1, 0, 0}},
      {"zero direction", {{0, 0, 10}, {0, 0, 0}}, all, kMaxFloat, nullptr, 0, {}},
      {"nothing on mask", {{0, 0, 10}, {0, 0, -1}}, 0, kMaxFloat, nullptr, 0, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RaycastHit hit;
    bool found = Physics::Raycast(k.ray, hit, k.maxDistance, k.mask);
    EXPECT_EQ(found, k.expected != nullptr);
    EXPECT_EQ(hit.collider, k.expected);
    if (!k.expected) continue;
    EXPECT_NEAR(hit.distance, k.distance, 1e-4f);
    // The direction is normalised because distances are in world units whatever its length: the
    // "socket only" ray has length 2 yet still reports 8, which puts the point at z = 10 - 8 = 2.
    ExpectNear(hit.point, k.ray.origin + k.ray.direction.Normalized() * k.distance, "point");
    ExpectNear(hit.normal, k.normal, "normal");
  }
}

TEST_F(Physics3DTest, ShapesArePlacedByTheirWorldTransform) {
  auto* box = Make<BoxCollider>({10, 0, 0});
  box->center = {0, 0, 1};
  box->transform()->SetLocalScale({1, 1, 3});  // centre at z = 3, top at z = 4.5
  auto* tilted = Make<BoxCollider>({20, 0, 0});
  tilted->transform()->SetLocalEulerAngles({0, 45, 0});  // turned about y: an edge faces +x
  auto* ball = Make<SphereCollider>({30, 0, 0});
  // A sphere stays a sphere under uneven scale by taking the largest absolute factor, here |-3|.
  // Its top is then at z = 1.5, which a ray from z = 10 meets after 8.5.
  ball->transform()->SetLocalScale({1, -3, 2});  // radius 0.5 x 3
  auto* plane = Make<PlaneCollider>({0, 0, -2});
  plane->transform()->SetLocalEulerAngles({90, 0, 0});  // local +z now points along -y

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{10, 0, 10}, {0, 0, -1}}, hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);

  // The turned unit box: its corner along +-x sits 0.707 from the centre.
  ASSERT_TRUE(Physics::Raycast({{15, 0, 0}, {1, 0, 0}}, hit));
  EXPECT_EQ(hit.collider, tilted);
  EXPECT_NEAR(hit.distance, 5 - 0.70711f, 1e-4f);

  ASSERT_TRUE(Physics::Raycast({{30, 0, 10}, {0, 0, -1}}, hit));
  EXPECT_EQ(hit.collider, ball);
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);

  ASSERT_TRUE(Physics::Raycast({{0, 7, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.collider, plane);
  EXPECT_NEAR(hit.distance, 7, 1e-4f);
  // The plane's own normal points along -y, the way the ray travels, so the reported one must be
  // flipped.
  ExpectNear(hit.normal, {0, 1, 0}, "normal faces the ray");

  // That ray runs inside the turned plane (y = 0): parallel, so only the box is hit.
  box->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({{10, 0, 10}, {0, 0, -1}}, hit));
  // The same hit still held the plane from the ray before, so this shows that a miss clears the
  // old result.
  EXPECT_EQ(hit.collider, nullptr);
  box->gameObject()->SetActive(true);
  EXPECT_TRUE(Physics::Raycast({{10, 0, 10}, {0, 0, -1}}, hit));
}

TEST(RigidbodyTest, BodiesIntegrateForcesAndGravityOncePerFrame) {
  struct Case {
    ForceMode mode;
    float velocityX;  // after one step of 0.5 s with force 2 on mass 2
  };
  // Force gives 2 / 2 * 0.5 = 0.5 and Acceleration 2 * 0.5 = 1, as both act over the step. Impulse
  // gives 2 / 2 = 1 and VelocityChange 2, whatever the step's length.
  const Case cases[] = {{ForceMode::Force, 0.5f},
                        {ForceMode::Acceleration, 1.0f},
                        {ForceMode::Impulse, 1.0f},
                        {ForceMode::VelocityChange, 2.0f}};
  for (const Case& k : cases) {
    World world;
    auto* body = GameObject::Create("Body")->AddComponent<Rigidbody>();
    body->mass = 2;
    body->useGravity = false;
    body->AddForce({2, 0, 0}, k.mode);
    world.Step(0.5f);
    EXPECT_NEAR(body->velocity.x, k.velocityX, 1e-5f) << static_cast<int>(k.mode);
    // Position advances with the velocity already updated in this step: for Force, 0.5 * 0.5 =
    // 0.25.
    EXPECT_NEAR(body->transform()->position().x, k.velocityX * 0.5f, 1e-5f);
    world.Step(0.5f);  // forces last one step; velocities stay
    EXPECT_NEAR(body->velocity.x, k.velocityX, 1e-5f);
  }

  World world;
  auto* fall3 = GameObject::Create("Fall")->AddComponent<Rigidbody>();
  auto* fall2 = GameObject::Create("Fall2D")->AddComponent<Rigidbody2D>();
  auto* floaty = GameObject::Create("Floaty")->AddComponent<Rigidbody2D>();
  floaty->gravityScale = 0;
  floaty->AddForce({0, 3}, ForceMode2D::Impulse);  // mass 1: 3 units/s at once
  world.Step(0.1f);
  EXPECT_NEAR(fall3->velocity.y, -0.981f, 1e-5f);
  // One step of 0.1 s adds -9.81 * 0.1 to the velocity, and the new velocity then moves the body
  // by -0.0981. Moving with the old velocity would have left it at 0.
  EXPECT_NEAR(fall3->transform()->position().y, -0.0981f, 1e-5f);
  EXPECT_NEAR(fall2->velocity.y, -0.981f, 1e-5f);
  EXPECT_NEAR(fall2->position().y, -0.0981f, 1e-5f);
  EXPECT_NEAR(floaty->position().y, 0.3f, 1e-5f);
  // A stopped game clock stops the bodies.
  world.time().timeScale = 0;
  world.Step(0.1f);
  EXPECT_NEAR(fall2->position().y, -0.0981f, 1e-5f);
  // A disabled body is left alone.
  world.time().timeScale = 1;
  fall2->SetEnabled(false);
  world.Step(0.1f);
  // The body had a downward velocity when it was disabled, so an unchanged position shows that the
  // step skipped it, not that it was at rest.
  EXPECT_NEAR(fall2->position().y, -0.0981f, 1e-5f);
}

}  // namespace
