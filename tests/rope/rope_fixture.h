#pragma once
// A board built by the real builder in a fresh world, without the gameplay controller, with
// helpers that drag a knob the way a finger does: small steps, one per frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gfx/loaders.h"
#include "rope/board_builder.h"
#include "rope/board_data.h"
#include "rope/pin.h"
#include "rope/register.h"
#include "rope/rope3d.h"
#include "rope/stage.h"

// Reaches the rope's private steps where a test needs to set up windings by hand.
struct RopeTestAccess {
  static void BuildPath(Rope3D& r) { r.BuildPath(); }
  static const std::vector<engine::Vec3>& Tmp(const Rope3D& r) { return r.m_tmp; }
  static void Rebuild(Rope3D& r, bool complete) {
    r.UpdateVisual(r.transform()->position().xy(), complete);
  }
};

namespace rope_testing {

constexpr float kDt = 1.0f / 60.0f;

struct BoardWorld {
  engine::World world;
  engine::GameObject* root = nullptr;
  Stage* stage = nullptr;

  explicit BoardWorld(const std::string& json) {
    // Pins load their emission materials by path; the ribbon finds pins through the rope layer.
    engine::RegisterGfxLoaders();
    RegisterRope();
    std::string error;
    auto data = board::ParseBoard(json, "test.json", &error);
    if (!data) {
      ADD_FAILURE() << error;
      return;
    }
    root = engine::Instantiate(board::BuildPrefab(*data));
    stage = root->GetComponent<Stage>();
    world.Step(kDt);  // Start hooks
  }
  Rope3D* rope(size_t i = 0) const { return stage->Holes.at(i)->Rope; }
  Pin* pin(const std::string& id) const {
    for (engine::GameObject* o : world.AllObjects())
      if (o->name() == "Pin " + id) return o->GetComponent<Pin>();
    return nullptr;
  }
  engine::GameObject* find(const std::string& name) const {
    for (engine::GameObject* o : world.AllObjects())
      if (o->name() == name) return o;
    return nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
  // One drag step toward `to` per frame, at most `stride` long, then frames until the knob
  // has caught up with the drag target.
  void DragTo(Rope3D* r, engine::Vec2 to, float stride = 0.08f) {
    for (int guard = 0; guard < 2000; ++guard) {
      engine::Vec2 at = r->MovePoint->position().xy();
      engine::Vec2 d = to - at;
      if (d.Length() < 1e-4f) break;
      if (d.Length() > stride) d = d.Normalized() * stride;
      engine::Vec2 before = r->MovePoint->position().xy();
      r->Move(d);
      world.Step(kDt);
      if (r->MovePoint->position().xy() == before) break;  // a wall refused the step
    }
    Settle(r);
  }
  void Settle(Rope3D* r) {
    for (int i = 0;
         i < 600 && (r->transform()->position() - r->MovePoint->position()).Length() > 1e-5f; ++i)
      world.Step(kDt);
  }
  // Drags the knob along a circle about `c` from polar angle a0 to a1 (degrees, unwrapped).
  void Circle(Rope3D* r, engine::Vec2 c, float radius, float a0, float a1, float stepDeg = 4) {
    int n = static_cast<int>(std::ceil(std::abs(a1 - a0) / stepDeg));
    for (int i = 1; i <= n; ++i) {
      float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n)) * engine::kDeg2Rad;
      DragTo(r, c + engine::Vec2{std::cos(a), std::sin(a)} * radius);
    }
  }
};

}  // namespace rope_testing
