#include "render/line_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/gfx/line_renderer.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/physics/collider2d.h"
#include "render/rope_end.h"
#include "tests/support/log_capture.h"

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(Vec3 expected, Vec3 actual, float eps = kEps) {
  EXPECT_NEAR(expected.x, actual.x, eps);
  EXPECT_NEAR(expected.y, actual.y, eps);
  EXPECT_NEAR(expected.z, actual.z, eps);
}

struct Pen : testing::Test {
  engine::World world;
  engine::GameObject* obj = engine::GameObject::Create("Ribbon");
  engine::LineRenderer* line = obj->AddComponent<engine::LineRenderer>();
  LineMesh* pen = obj->AddComponent<LineMesh>();
  Pen() { pen->LineRender = line; }
};

TEST_F(Pen, StraightStrokesRepeatTextureEveryFiveUnits) {
  struct Case {
    float firstLength, secondLength;
    float secondU0, secondU1, offsetAfter;
  };
  const Case cases[] = {
      {5, 0, 1, 1, 0},           // a 5-unit stroke spans u 0..1 and comes back to 0
      {4, 2, 0.8f, 1.2f, 0.2f},  // the second stroke goes on from 0.8
      {1, 1.5f, 0.2f, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    pen->clear();
    pen->moveTo({0, 0});
    pen->lineTo({c.firstLength, 0, 0});
    EXPECT_FLOAT_EQ(c.firstLength / 5, pen->meshUV[2].x);
    if (c.secondLength > 0) pen->lineTo({c.firstLength, c.secondLength, 0});
    ASSERT_EQ(c.secondLength > 0 ? 8u : 4u, pen->meshVert.size());
    if (c.secondLength > 0) {
      EXPECT_NEAR(c.secondU0, pen->meshUV[4].x, kEps);
      EXPECT_NEAR(c.secondU1, pen->meshUV[6].x, kEps);
    }
    EXPECT_NEAR(c.offsetAfter, pen->offset, kEps);
  }
}

TEST_F(Pen, StrokeVerticesTrianglesAndMesh) {
  pen->Width = 1;
  pen->moveTo({0, 0});
  pen->lineTo({5, 0, 0});
  const Vec3 verts[] = {{0, -0.5f, 0}, {0, 0.5f, 0}, {5, -0.5f, 0}, {5, 0.5f, 0}};
  for (int i = 0; i < 4; ++i) ExpectNear(verts[i], pen->meshVert[i]);
  EXPECT_EQ((std::vector<uint32_t>{3, 2, 0, 3, 0, 1}), pen->meshTriangles);
  EXPECT_EQ(4, pen->pointNum);
  ExpectNear({5, 0, 0}, pen->startPos);
  pen->stroke();
  auto mesh = obj->GetComponent<engine::MeshFilter>()->sharedMesh;
  ASSERT_TRUE(mesh);
  EXPECT_EQ("MyMesh", mesh->name);
  EXPECT_EQ(pen->meshVert, mesh->vertices);
  EXPECT_EQ(pen->meshTriangles, mesh->subMeshes.at(0));
  EXPECT_EQ(pen->meshUV.size(), mesh->uv.size());
}

TEST_F(Pen, ClockwiseQuarterArc) {
  pen->Width = 1;
  const float half = 3.1415927f / 2;
  pen->circle({0, 0, 0}, 1, half, 0, true);
  // 0.1 of arc per pair: the first pair, fifteen steps and the pair at the end.
  ASSERT_EQ(34u, pen->meshVert.size());
  EXPECT_EQ(32u * 3, pen->meshTriangles.size());
  ExpectNear({0, 0.5f, 0}, pen->meshVert[0]);  // clockwise: inner first
  ExpectNear({0, 1.5f, 0}, pen->meshVert[1]);
  ExpectNear({0.5f, 0, 0}, pen->meshVert[32]);
  ExpectNear({1.5f, 0, 0}, pen->meshVert[33]);
  EXPECT_EQ((std::vector<uint32_t>{3, 2, 0, 3, 0, 1}),
            std::vector<uint32_t>(pen->meshTriangles.begin(), pen->meshTriangles.begin() + 6));
  EXPECT_NEAR(half / 5, pen->meshUV.back().x, kEps);
  EXPECT_NEAR(half / 5, pen->offset, kEps);
  EXPECT_EQ(17, line->positionCount());
  ExpectNear({0, 1, 0}, line->GetPosition(0));
}

TEST_F(Pen, CounterClockwiseArcPastItsEndIsReported) {
  testing_support::LogCapture log;
  pen->circle({0, 0, 0}, 1, 1.0f, 1.0f - 0.5f, false);
  auto errors = log.At(engine::LogLevel::Error);
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ(0u, errors[0].rfind("cirLength:", 0));
  EXPECT_NEAR(6.2831855f - 0.5f, std::stof(errors[0].substr(10)), 1e-3f);

  log.Clear();
  pen->clear();
  pen->circle({0, 0, 0}, 1, 0.5f, 1.0f, false);
  EXPECT_TRUE(log.At(engine::LogLevel::Error).empty());
  // Counter-clockwise: outer first.
  ExpectNear({std::cos(0.5f) * 1.5f, std::sin(0.5f) * 1.5f, 0}, pen->meshVert[0]);
  ExpectNear({std::cos(0.5f) * 0.5f, std::sin(0.5f) * 0.5f, 0}, pen->meshVert[1]);
  ExpectNear({std::cos(1.0f) * 1.5f, std::sin(1.0f) * 1.5f, 0}, pen->meshVert.end()[-2]);
}

struct TestPin : engine::Component {
  float Radius = 1;
};

// A board with its start post at (-5, 1), a pin of radius 1 at the origin (collider on a
// child, layer "Wall") and the free end of a ribbon.
struct RibbonScene : Pen {
  engine::GameObject* startPost = engine::GameObject::Create("Start");
  engine::GameObject* pinObj = engine::GameObject::Create("Pin");
  TestPin* pin = pinObj->AddComponent<TestPin>();
  engine::GameObject* endObj = engine::GameObject::Create("End");
  RopeEnd* end = nullptr;

  RibbonScene() {
    startPost->transform()->SetPosition({-5, 1, 0});
    auto* circleObj = engine::GameObject::Create("Circle", pinObj->transform());
    circleObj->SetLayer(engine::Layers::NameToLayer("Wall"));
    circleObj->AddComponent<engine::CircleCollider2D>()->SetRadius(1);
    RopeEnd::FindPin = [](engine::GameObject* o, float& radius) -> engine::Component* {
      auto* p = o->GetComponent<TestPin>();
      if (p) radius = p->Radius;
      return p;
    };
    end = endObj->AddComponent<RopeEnd>();
    end->ropeStart = startPost->transform();
    end->Line = pen;
  }
  ~RibbonScene() override { RopeEnd::FindPin = nullptr; }
  void MoveEnd(Vec2 p) {
    endObj->transform()->SetPosition(Vec3(p));
    end->UpdateRope();
  }
};

TEST_F(RibbonScene, SingleColumnDrawsOnlyTheStraightRibbon) {
  MoveEnd({5, 2});  // the run to the start passes above the pin
  ASSERT_EQ(1u, end->columns.size());
  EXPECT_EQ(4u, pen->meshVert.size());
  EXPECT_EQ(6u, pen->meshTriangles.size());
  ASSERT_EQ(2, line->positionCount());
  ExpectNear({5, 2, 0}, line->GetPosition(0));
  ExpectNear({-5, 1, 0}, line->GetPosition(1));
}

TEST_F(RibbonScene, WrapsAPinAndUnwrapsWhenTheAngleFlips) {
  // The run from (5, -1) to the start goes through the pin: a new column starting at the
  // clockwise tangent point, straight below the centre.
  MoveEnd({5, -1});
  ASSERT_EQ(2u, end->columns.size());
  const Column& col = end->columns[1];
  EXPECT_EQ(pin, col.pin.get());
  EXPECT_FLOAT_EQ(1, col.Radius);
  ExpectNear({0, -1, 0}, col.startWorldPos);
  EXPECT_FLOAT_EQ(0, col.rad);

  // Swinging up to (5, 1) moves the leaving point to (5/13, -12/13): a counter-clockwise
  // turn of 2 atan(1/5).
  MoveEnd({5, 1});
  ASSERT_EQ(2u, end->columns.size());
  const float turn = 2 * std::atan(0.2f);
  EXPECT_NEAR(-turn, end->columns[1].rad, kEps);
  ExpectNear({5.0f / 13, -12.0f / 13, 0}, end->columns[1].preTangentWorldPos);

  // Drawn: the stroke to the pin, a clockwise arc of 0.592 (first pair, five steps, end
  // pair) and the stroke on to the start.
  ASSERT_EQ(4u + 14u + 4u, pen->meshVert.size());
  EXPECT_EQ((2u + 12u + 2u) * 3, pen->meshTriangles.size());
  ExpectNear({5, 1, 0}, (pen->meshVert[0] + pen->meshVert[1]) / 2);
  ExpectNear({7.5f / 13, -18.0f / 13, 0}, (pen->meshVert[2] + pen->meshVert[3]) / 2);
  ExpectNear({0, -1, 0}, pen->meshVert[16]);  // the arc's end pair, inner first
  ExpectNear({0, -2, 0}, pen->meshVert[17]);
  ExpectNear({-5, 1, 0}, (pen->meshVert[20] + pen->meshVert[21]) / 2);
  EXPECT_EQ(11, line->positionCount());
  ExpectNear({-5, 1, 0}, line->GetPosition(10));

  // Back past the column's start: the wrap angle would change sign, so the column goes.
  MoveEnd({5, -3});
  EXPECT_EQ(1u, end->columns.size());
}

}  // namespace
