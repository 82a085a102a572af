/*
 * Checks how a transform's local and world placement relate when it has a parent, gets a new one
 * or is set in world terms. The fixture builds a moved, turned and scaled parent and an unattached
 * child; each test attaches the child itself and then compares positions, angles and scales. The
 * parent's quarter turn maps (x, y) to (-y, x), which keeps the expected numbers easy to work out
 * by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}

class TransformTest : public ::testing::Test {
 protected:
  // Parent at (10, 0, 0), turned 90 degrees about z, scaled 2.
  TransformTest() {
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({1, 2, 3});
    child->SetLocalEulerAngles({0, 0, 30});
  }
  World world;
  // These initialisers run after world's and before the constructor's body, so the body above can
  // already use both transforms.
  Transform* parent = GameObject::Create("parent")->transform();
  Transform* child = GameObject::Create("child")->transform();
};

struct ParentCase {
  const char* name;
  bool worldPositionStays;
  Vec3 worldPosition, localPosition;
  // Angles read back between 0 and 360: a world angle of 30 under a parent at 90 is locally -60,
  // expected as 300.
  float worldZ, localZ;  // rotation about z, degrees
  Vec3 lossyScale;
};

class SetParentTest : public TransformTest, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(SetParentTest, KeepsWorldOrLocalPlacement) {
  const ParentCase& c = GetParam();
  child->SetParent(parent, c.worldPositionStays);
  EXPECT_EQ(child->parent(), parent);
  ExpectNear(child->position(), c.worldPosition);
  ExpectNear(child->localPosition(), c.localPosition);
  EXPECT_NEAR(child->eulerAngles().z, c.worldZ, 1e-3f);
  EXPECT_NEAR(child->localEulerAngles().z, c.localZ, 1e-3f);
  ExpectNear(child->lossyScale(), c.lossyScale);

  // Back to the root keeping the world placement.
  Vec3 world = child->position();
  // Leaving the parent must fold its scale into the child's own: in the local case the child then
  // carries scale 2 itself.
  child->SetParent(nullptr, true);
  EXPECT_EQ(child->parent(), nullptr);
  ExpectNear(child->position(), world);
  ExpectNear(child->lossyScale(), c.lossyScale);
}

INSTANTIATE_TEST_SUITE_P(
    Placement, SetParentTest,
    ::testing::Values(
        // World kept: (1,2,3) relative to the parent is ((1-10)/2 turned back by 90, ...).
        ParentCase{"WorldPositionStays", true, {1, 2, 3}, {1, 4.5f, 1.5f}, 30, 300, {1, 1, 1}},
        // Local kept: the parent scales (1,2,3) by 2 and turns it: (-4, 2, 6) + (10, 0, 0).
        ParentCase{"LocalPositionStays", false, {6, 2, 6}, {1, 2, 3}, 120, 30, {2, 2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, ReparentingIntoOwnSubtreeIsRefused) {
  child->SetParent(parent);
  // Opened after the valid SetParent, so the one error counted below belongs to the refused call.
  testing_support::LogCapture logs;
  // Would make a cycle in which each is the other's ancestor. The refusal leaves the parent at the
  // root.
  parent->SetParent(child);
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_EQ(logs.At(LogLevel::Error).size(), 1u);
}

TEST_F(TransformTest, PointConversionBetweenWorldAndLocal) {
  child->SetParent(parent, false);
  child->SetLocalScale({1, 3, 0.5f});
  struct Case {
    Vec3 local;
    Vec3 world;  // through the parent only
  };
  // For the last row, (-2.5, 4, 1) is scaled to (-5, 8, 2), turned to (-8, -5, 2) and moved by 10
  // along x to (2, -5, 2).
  for (const Case& c :
       {Case{{0, 0, 0}, {10, 0, 0}}, Case{{1, 0, 0}, {10, 2, 0}}, Case{{0, 1, 0}, {8, 0, 0}},
        Case{{0, 0, -1}, {10, 0, -2}}, Case{{-2.5f, 4, 1}, {2, -5, 2}}}) {
    SCOPED_TRACE(::testing::Message() << "local " << c.local);
    ExpectNear(parent->TransformPoint(c.local), c.world);
    ExpectNear(parent->InverseTransformPoint(c.world), c.local);
    // Two levels, non-uniform scale: the conversions undo each other and match the matrix.
    Vec3 w = child->TransformPoint(c.local);
    ExpectNear(child->InverseTransformPoint(w), c.local);
    ExpectNear(child->localToWorldMatrix().MultiplyPoint(c.local), w);
    ExpectNear(child->worldToLocalMatrix().MultiplyPoint(w), c.local);
  }
  ExpectNear(child->TransformPoint({0, 0, 0}), child->position());
}

TEST_F(TransformTest, SettingWorldPlacementUnderAParent) {
  child->SetParent(parent, false);
  // The value is in world space, so it has to be taken back through the parent: (3, 4, 5) less
  // (10, 0, 0) is (-7, 4, 5), turned back (4, 7, 5), and halved (2, 3.5, 2.5) as the local
  // position.
  child->SetPosition({3, 4, 5});
  ExpectNear(child->position(), {3, 4, 5});
  child->SetRotation(Quat::Euler(0, 0, 45));
  EXPECT_NEAR(child->eulerAngles().z, 45, 1e-3f);
  // 45 in the world less the parent's 90 is -45, read back as 315.
  EXPECT_NEAR(child->localEulerAngles().z, 315, 1e-3f);
}

}  // namespace
