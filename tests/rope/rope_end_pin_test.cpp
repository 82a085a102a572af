#include <gtest/gtest.h>

#include "render/rope_end.h"
#include "tests/rope/rope_fixture.h"

using engine::Vec2;
using engine::Vec3;
using rope_testing::BoardWorld;

namespace {

constexpr const char* kOnePin = R"({ "format": "windlass-board/1", "name": "t",
  "ground": {"min": [-5, -6], "max": [5, 6]},
  "walls": [ {"box": {"center": [3, 3], "size": [0.5, 0.5]}} ],
  "holes": [ { "id": "red", "color": "#E84A5F", "start": [0, -4], "knob": [0, -1.5],
               "socket": [4, 5], "pins": [ {"id": "r1", "at": [0, 0], "radius": 0.35} ] } ] })";

// The rope layer gives the flat ribbon its pins: a ribbon run through a board pin wraps it
// with the pin's Radius, and a plain wall wraps nothing.
TEST(RopeEndPins, TheRibbonWrapsBoardPinsThroughTheRopeLayersLookup) {
  BoardWorld b(kOnePin);
  ASSERT_TRUE(RopeEnd::FindPin);
  Pin* pin = b.pin("r1");
  float radius = 0;
  EXPECT_EQ(RopeEnd::FindPin(pin->gameObject(), radius), pin);
  EXPECT_FLOAT_EQ(radius, 0.35f);
  EXPECT_EQ(RopeEnd::FindPin(b.find("Wall 0"), radius), nullptr);

  engine::GameObject* start = engine::GameObject::Create("RibbonStart");
  start->transform()->SetPosition({0, -4, 0});
  engine::GameObject* endObj = engine::GameObject::Create("RibbonEnd");
  auto* end = endObj->AddComponent<RopeEnd>();
  end->ropeStart = start->transform();
  auto move = [&](Vec2 p) {
    endObj->transform()->SetPosition(Vec3(p, 0));
    end->UpdateRope();
  };
  move({3, 4.5f});  // past the wall, the run to the start clear of the pin
  EXPECT_EQ(end->columns.size(), 1u);
  move({0.2f, 3});  // the run now cuts the pin
  ASSERT_EQ(end->columns.size(), 2u);
  EXPECT_EQ(end->columns[1].pin.get(), pin);
  EXPECT_FLOAT_EQ(end->columns[1].Radius, 0.35f);
  EXPECT_NEAR(Vec2::Distance(end->columns[1].startWorldPos.xy(), {0, 0}), 0.35f, 1e-5f);
}

}  // namespace
