#include "rope/board_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/gfx/line_renderer.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/gfx/primitives.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_check.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics3d.h"
#include "engine/resources/resources.h"
#include "render/pipe_mesh_generator.h"
#include "rope/obstacle.h"
#include "rope/piece_looks.h"
#include "rope/pin.h"
#include "rope/rope3d.h"
#include "rope/rope_socket.h"
#include "rope/socket_snaps.h"
#include "rope/stage.h"
#include "rope/stage_camera.h"
#include "rope/stage_notes.h"

namespace board {

using engine::Color;
using engine::GameObject;
using engine::MaterialRef;
using engine::MeshRef;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
namespace prim = engine::primitives;

namespace {

// The palette the emission materials under assets/ColorEmission/ are made for; a pin takes
// the name of the entry nearest its colour so its lit look glows in a matching tint.
struct PaletteEntry {
  const char* name;
  Color color;
};
constexpr PaletteEntry kPalette[] = {
    {"Red", {0.91f, 0.29f, 0.37f}},    {"Orange", {0.96f, 0.58f, 0.2f}},
    {"Yellow", {0.98f, 0.84f, 0.25f}}, {"Green", {0.3f, 0.78f, 0.47f}},
    {"Cyan", {0.25f, 0.8f, 0.86f}},    {"Blue", {0.27f, 0.51f, 0.93f}},
    {"Purple", {0.6f, 0.4f, 0.86f}},   {"Pink", {0.95f, 0.5f, 0.75f}},
    {"Grey", {0.6f, 0.63f, 0.65f}},
};
constexpr Color kForeignPinColor{0.6f, 0.63f, 0.65f};
constexpr Color kGroundColor{0.93f, 0.91f, 0.86f};
constexpr Color kHoleInsideColor{0.12f, 0.12f, 0.14f};
constexpr Color kHolePart2Color{0.85f, 0.82f, 0.76f};
constexpr Color kHolePart4Color{1.0f, 0.95f, 0.8f};
constexpr float kPinHeight = 0.4f;

const char* NearestPaletteName(Color c) {
  const char* best = kPalette[0].name;
  float bestD = 1e9f;
  for (const auto& e : kPalette) {
    float dr = e.color.r - c.r, dg = e.color.g - c.g, db = e.color.b - c.b;
    float d = dr * dr + dg * dg + db * db;
    if (d < bestD) bestD = d, best = e.name;
  }
  return best;
}

MaterialRef NewMaterial(std::string name, Color color) {
  auto m = std::make_shared<engine::Material>();
  m->name = std::move(name);
  m->color = color;
  return m;
}

GameObject* Child(const std::string& name, Transform* parent, Vec3 local = {}) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->SetLocalPosition(local);
  return o;
}

engine::MeshRenderer* AddVisual(GameObject* o, MeshRef mesh, MaterialRef mat) {
  o->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(std::move(mat));
  return r;
}

void SetLayer(GameObject* o, const char* layer) {
  o->SetLayer(engine::Layers::NameToLayer(layer));
}

Vec3 At(Vec2 p, float z = 0) {
  return {p.x, p.y, z};
}

// A piece turned and placed as its box says, with the box's collider on a child.
void PlaceBox(GameObject* piece, const Box& box, const char* layer) {
  piece->transform()->SetLocalPosition(At(box.center));
  piece->transform()->SetLocalEulerAngles({0, 0, box.angle});
  GameObject* col = Child("Collider", piece->transform());
  SetLayer(col, layer);
  col->AddComponent<engine::BoxCollider2D>()->SetSize(box.size);
}

void BuildWall(const Wall& w, Transform* parent, int index) {
  GameObject* o = Child("Wall " + std::to_string(index), parent);
  if (w.isBox) {
    PlaceBox(o, w.box, "Wall");
    DressBoxWall(o->transform(), w.box.size);
    return;
  }
  // A polyline: its edge collider for the knob, a rail along it to see it.
  GameObject* col = Child("Collider", o->transform());
  SetLayer(col, "Wall");
  col->AddComponent<engine::EdgeCollider2D>()->SetPoints(w.segments);
  DressPolylineWall(o->transform(), w.segments);
}

void BuildObstacle(const ObstacleDef& def, Transform* parent) {
  GameObject* o = Child("Obstacle " + def.id, parent);
  auto* ob = o->AddComponent<Obstacle>();
  if (def.isCircle) {
    o->transform()->SetLocalPosition(At(def.circle.center));
    GameObject* col = Child("Collider", o->transform());
    SetLayer(col, "Obstacle");
    col->AddComponent<engine::CircleCollider2D>()->SetRadius(def.circle.radius);
    ob->Visual = DressRoundObstacle(o->transform(), def.circle.radius);
    return;
  }
  PlaceBox(o, def.box, "Obstacle");
  ob->Visual = DressBoxObstacle(o->transform(), def.box.size);
}

// A pin: the Pin on an object scaled a little above 1, its winding circle on a child at
// scale 1 (so Radius is the file's radius and the physical circle is slightly larger).
Pin* BuildPin(const PinDef& def, Color color, float tubeRadius, bool foreign, Transform* parent) {
  GameObject* o = Child("Pin " + def.id, parent, At(def.at));
  o->transform()->SetLocalScale(Vec3::One() * kPinBodyScale);
  auto* pin = o->AddComponent<Pin>();
  GameObject* col = Child("Collider", o->transform());
  SetLayer(col, "Wall");
  auto* circle = col->AddComponent<engine::CircleCollider2D>();
  circle->SetRadius(def.radius);
  pin->Collider2D = circle;
  // The tube's centre line runs on Radius, so the post stops where the tube's side rests.
  float visual = std::max(def.radius - tubeRadius, def.radius * 0.35f) / kPinBodyScale;
  const PinParts parts =
      DressPin(o->transform(), visual, kPinHeight, color, NearestPaletteName(color), foreign);
  pin->Visual = parts.body;
  pin->Glow = parts.glow;
  GameObject* ring = Child("Circle", o->transform(), {0, 0, 0.01f});
  auto* sr = ring->AddComponent<engine::SpriteRenderer>();
  sr->sprite = engine::Resources::Load<engine::Sprite>("FX/pulse_ring");
  // The picture's bright band lies at 0.62 of its half-size. At scale 1 it stands 1.7 pin
  // radii out: a pulse (scale 0.5 to 1.2) starts at the post's edge and ends past the rope
  // lying on the pin.
  sr->size = Vec2{2, 2} * (def.radius * 1.7f / 0.62f / kPinBodyScale);
  sr->color = color;
  ring->SetActive(false);
  pin->Circle = sr;
  return pin;
}

RopeSocket* BuildSocket(const HoleDef& def, Transform* parent) {
  GameObject* o = Child("Socket", parent, At(def.socket));
  SetLayer(o, "Socket");
  auto* socket = o->AddComponent<RopeSocket>();
  o->AddComponent<engine::SphereCollider>()->radius = kSocketDropRadius;
  DressSocket(o->transform(), def.knobRadius, def.color);
  BuildSocketSnaps(socket, o->transform(), def.knobRadius, def.color);
  return socket;
}

void BuildHole(const HoleDef& def, Vec2 groundMin, Vec2 groundMax, Transform* parent,
               ::Stage* stage) {
  GameObject* o = Child("Hole " + def.id, parent);
  auto* hole = o->AddComponent<RopeHole>();
  Transform* t = o->transform();

  // The hole's look is made of parts so a skin can retexture each one.
  GameObject* body = Child("Body", t, At(def.start));
  hole->Visual = AddVisual(body, prim::Ring(def.tubeRadius * 1.6f, def.tubeRadius * 3.2f),
                           NewMaterial("Hole", def.color));
  AddVisual(Child("Inside", body->transform(), {0, 0, -0.01f}), prim::Disc(def.tubeRadius * 1.6f),
            NewMaterial("HoleInside", kHoleInsideColor));
  // The skin's two parts: a plate under the hole (2) and a collar inside the ring (4).
  AddVisual(Child(kHolePart2, body->transform(), {0, 0, -0.015f}),
            prim::Disc(def.tubeRadius * 4.2f), NewMaterial("HolePart2", kHolePart2Color));
  AddVisual(Child(kHolePart4, body->transform(), {0, 0, 0.005f}),
            prim::Ring(def.tubeRadius * 1.3f, def.tubeRadius * 1.6f),
            NewMaterial("HolePart4", kHolePart4Color));

  GameObject* startPos = Child("StartPos", t, At(def.start));
  GameObject* movePoint = Child("MovePoint", t, At(def.knob));
  GameObject* edge = Child("RopeCollider", t);
  SetLayer(edge, "Rope");
  auto* edgeCollider = edge->AddComponent<engine::EdgeCollider2D>();

  GameObject* tube = Child("Tube", t);
  auto* pipe = tube->AddComponent<PipeMeshGenerator>();
  pipe->pipeRadius = def.tubeRadius;
  // Bends drawn round: at 1080 x 1920 a winding's 30-degree points would show as a polygon.
  pipe->BendStep = 15;
  pipe->pipeMaterial = NewMaterial("Rope", def.color);
  tube->AddComponent<engine::MeshFilter>();
  tube->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(pipe->pipeMaterial);

  GameObject* line = Child("Line", t);
  auto* lr = line->AddComponent<engine::LineRenderer>();
  lr->startWidth = lr->endWidth = def.tubeRadius * 2;
  line->SetActive(false);

  for (const PinDef& p : def.pins)
    hole->Pins.emplace_back(BuildPin(p, def.color, def.tubeRadius, false, t));
  hole->Socket = BuildSocket(def, t);

  GameObject* knob = Child("Rope " + def.id, t, At(def.knob));
  SetLayer(knob, "Knob");
  knob->AddComponent<engine::CircleCollider2D>()->SetRadius(def.knobRadius);
  auto* rope = knob->AddComponent<Rope3D>();
  rope->Knob = DressKnob(knob->transform(), def.knobRadius, def.color);
  rope->StartHole = hole;
  rope->StartPos = startPos->transform();
  rope->MovePoint = movePoint->transform();
  rope->RopeCollider2D = edgeCollider;
  rope->Pipe = pipe;
  rope->Line = lr;
  rope->InitOffset = def.initOffset;
  rope->MoveSpeed = def.moveSpeed;
  // The whole knob stays on the board's ground, clear of its rim (a ground narrower than the
  // knob keeps it on the middle line).
  const Vec2 inset = Vec2{1, 1} * (def.knobRadius + kRimWidth);
  const Vec2 lo = groundMin + inset, hi = groundMax - inset;
  const Vec2 mid = (groundMin + groundMax) * 0.5f;
  rope->KnobAreaMin = {std::min(lo.x, mid.x), std::min(lo.y, mid.y)};
  rope->KnobAreaMax = {std::max(hi.x, mid.x), std::max(hi.y, mid.y)};
  hole->Rope = rope;
  stage->Holes.emplace_back(hole);
}

GameObject* Build(const BoardData& data) {
  GameObject* root = GameObject::Create("Stage " + data.name);
  auto* stage = root->AddComponent<::Stage>();
  Transform* t = root->transform();
  // The hint and the first drag of the solution, for the screens that teach.
  if (!data.hint.empty() || !data.solution.empty()) {
    auto* notes = root->AddComponent<StageNotes>();
    notes->Hint = data.hint;
    if (!data.solution.empty()) {
      const SolutionStep& first = data.solution.front();
      if (const HoleDef* h = data.FindHole(first.hole)) {
        notes->GuideRoute.push_back(h->knob + h->initOffset);
        notes->GuideRoute.insert(notes->GuideRoute.end(), first.path.begin(), first.path.end());
      }
    }
  }
  if (data.camera) {
    auto* framing = root->AddComponent<StageCamera>();
    framing->Center = data.camera->center;
    framing->Height = data.camera->height;
    framing->FieldOfView = data.camera->fov;
  }

  Vec2 size = data.groundMax - data.groundMin;
  GameObject* ground = Child("Ground", t, At((data.groundMin + data.groundMax) * 0.5f, -0.02f));
  SetLayer(ground, "Ground");
  // Lit per vertex, with cells of about half a unit so the highlight falls off smoothly;
  // a large ground gets larger cells rather than more of them.
  const auto cells = [](float length) {
    return std::clamp(static_cast<int>(std::ceil(length * 2)), 1, board::Limits::kMaxGroundCells);
  };
  MaterialRef plate = NewMaterial("Ground", kGroundColor);
  plate->perVertexLighting = true;
  AddVisual(ground, prim::Quad(size, cells(size.x), cells(size.y)), plate);
  // What pointer rays meet: the board's plane, wherever the board lies and past its edges too,
  // so a finger that runs off the plate still steers the knob (which stays on the ground).
  GameObject* pointerGround = Child("PointerGround", ground->transform(), {0, 0, 0.02f});
  SetLayer(pointerGround, "Ground");
  pointerGround->AddComponent<engine::PlaneCollider>();
  DressRim(t, data.groundMin, data.groundMax);

  GameObject* walls = Child("Walls", t);
  for (size_t i = 0; i < data.walls.size(); ++i)
    BuildWall(data.walls[i], walls->transform(), int(i));
  GameObject* obstacles = Child("Obstacles", t);
  for (const auto& ob : data.obstacles) BuildObstacle(ob, obstacles->transform());
  GameObject* pins = Child("Pins", t);
  for (const auto& p : data.pins) BuildPin(p, kForeignPinColor, 0.1f, true, pins->transform());
  for (const auto& h : data.holes) BuildHole(h, data.groundMin, data.groundMax, t, stage);
  engine::LogSpritesWithoutPicture(*root, "board " + data.name);
  return root;
}

}  // namespace

engine::PrefabRef BuildPrefab(const BoardData& data) {
  auto copy = std::make_shared<BoardData>(data);
  return std::make_shared<engine::Prefab>("Stage " + data.name, [copy] { return Build(*copy); });
}

engine::PrefabRef LoadStagePrefab(const std::string& path, std::string* fault) {
  const std::string file = path + ".json";
  auto text = engine::Resources::ReadText(path, ".json");
  if (!text) {
    if (fault) *fault = file + ": no such file";
    return nullptr;
  }
  std::string error;
  auto data = ParseBoard(*text, file, &error);
  if (!data) {
    if (fault) *fault = error;
    return nullptr;
  }
  return BuildPrefab(*data);
}

}  // namespace board
