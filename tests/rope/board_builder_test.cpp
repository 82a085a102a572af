/*
 * Parses a board text, builds a prefab from it, instantiates that and checks the resulting object
 * tree through the links between its parts. The fixture leaves root and stage ready for its tests:
 * one walks the colliders and sorts them by layer and by the object that holds the owning record,
 * one compares the records with the text, and one compares pin sizes. The picture test works
 * outside the fixture and registers the gfx loaders before it builds, a step SetUp does not take.
 */
#include "rope/board_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/gfx/loaders.h"
#include "engine/gfx/material.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics3d.h"
#include "rope/obstacle.h"
#include "rope/pin.h"
#include "rope/rope3d.h"
#include "rope/rope_socket.h"
#include "rope/stage.h"
#include "tests/support/log_capture.h"

namespace {

// The counts and values expected below come from this text, so an edit here has to be carried into
// them. The tests rely on a hole without pins (blue), a pin without a radius (r2) and a pin that
// belongs to no hole (d1).
const char* kBoard = R"({ "format": "windlass-board/1", "name": "Every piece",
  "ground": {"min": [-3, -5], "max": [3, 5]},
  "walls": [ {"box": {"center": [0, 4.5], "size": [6, 0.2]}},
             {"segments": [[-3, -5], [3, -5]]} ],
  "obstacles": [ {"id": "o1", "box": {"center": [1, 1], "size": [0.5, 0.5], "angle": 30}},
                 {"id": "o2", "circle": {"center": [-1, 2], "radius": 0.4}} ],
  "holes": [ {"id": "red", "color": "#E84A5F", "start": [-1, -4], "knob": [-1, -3.4],
              "socket": [-2, 3], "pins": [ {"id": "r1", "at": [0, 0], "radius": 0.3},
                                           {"id": "r2", "at": [0, 2]} ]},
             {"id": "blue", "color": "#3366FF", "start": [1, -4], "knob": [1, -3.4],
              "socket": [2, 3]} ],
  "pins": [ {"id": "d1", "at": [2, -2], "radius": 0.5} ] })";

std::string LayerOf(const engine::Component* c) {
  return std::string(engine::Layers::LayerToName(c->gameObject()->layer()));
}
// Gives null both when there is no parent and when the parent has no T, so a caller can use it to
// tell kinds apart. It looks exactly one level up: a record on the collider's own object is not
// found.
template <class T>
T* OnParent(const engine::Component* c) {
  engine::Transform* p = c->transform()->parent();
  return p ? p->gameObject()->GetComponent<T>() : nullptr;
}

class BoardBuilderTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp makes gtest skip the test body, so the tests use root and stage
  // without a null check.
  void SetUp() override {
    std::string error;
    auto data = board::ParseBoard(kBoard, "test.json", &error);
    ASSERT_TRUE(data) << error;
    root = engine::Instantiate(board::BuildPrefab(*data));
    stage = root->GetComponent<Stage>();
    ASSERT_TRUE(stage);
  }
  engine::World world;
  engine::GameObject* root = nullptr;
  Stage* stage = nullptr;
};

// The lookups the controller and the ropes make from a hit collider, per kind of piece:
// what its layer is and where the owning record sits (its own object or its parent).
TEST_F(BoardBuilderTest, EveryColliderSitsWhereItsLookupExpectsIt) {
  // Tallies the pieces by kind. Comparing the whole map at the end catches a missing piece as well
  // as a surplus one, which the checks inside the loops cannot do.
  std::map<std::string, int> kinds;
  for (engine::Collider2D* c : root->GetComponentsInChildren<engine::Collider2D>(true)) {
    const std::string layer = LayerOf(c);
    SCOPED_TRACE(c->gameObject()->name() + " on " + layer);
    // Pins and walls share this layer, so only a Pin on the parent tells them apart.
    if (layer == "Wall") {
      if (Pin* pin = OnParent<Pin>(c)) {
        EXPECT_EQ(pin->Collider2D.get(), c);
        ++kinds["pin"];
      } else {
        // A Pin on the collider's own object would escape the parent lookup and be counted as a
        // wall.
        EXPECT_FALSE(c->gameObject()->GetComponent<Pin>());
        ++kinds["wall"];
      }
    } else if (layer == "Obstacle") {
      EXPECT_TRUE(OnParent<Obstacle>(c));
      ++kinds["obstacle"];
    } else if (layer == "Rope") {
      RopeHole* hole = OnParent<RopeHole>(c);
      ASSERT_TRUE(hole);
      EXPECT_EQ(hole->Rope->RopeCollider2D.get(), c);
      ++kinds["rope edge"];
    } else if (layer == "Knob") {
      // Unlike the rope's edge collider, which leads to its hole through the parent, the knob's
      // collider sits on the same object as the Rope3D.
      Rope3D* rope = c->gameObject()->GetComponent<Rope3D>();
      ASSERT_TRUE(rope);
      EXPECT_EQ(rope->StartHole->Rope.get(), rope);
      ++kinds["knob"];
    } else {
      ADD_FAILURE() << "2D collider on an unexpected layer";
    }
  }
  for (engine::Collider* c : root->GetComponentsInChildren<engine::Collider>(true)) {
    if (LayerOf(c) == "Ground") {  // what pointer rays meet: the board's plane
      auto* plane = dynamic_cast<engine::PlaneCollider*>(c);
      ASSERT_TRUE(plane);
      EXPECT_EQ(plane->transform()->position().z, 0.0f);
      ++kinds["pointer ground"];
      continue;
    }
    EXPECT_EQ(LayerOf(c), "Socket");
    RopeSocket* socket = c->gameObject()->GetComponent<RopeSocket>();
    ASSERT_TRUE(socket);
    bool owned = false;
    // The socket must be one that a hole on the stage points to; a stray RopeSocket would pass the
    // null check above.
    for (const auto& h : stage->Holes) owned = owned || h->Socket.get() == socket;
    EXPECT_TRUE(owned);
    ++kinds["socket"];
  }
  // Pins are r1, r2 and d1. Walls are the box plus the single segment between the polyline's two
  // points. The two holes give one rope edge, one knob and one socket apiece.
  const std::map<std::string, int> expected = {{"pin", 3},           {"wall", 2}, {"obstacle", 2},
                                               {"rope edge", 2},     {"knob", 2}, {"socket", 2},
                                               {"pointer ground", 1}};
  EXPECT_EQ(kinds, expected);
}

TEST_F(BoardBuilderTest, RecordsFollowTheFile) {
  ASSERT_EQ(stage->Holes.size(), 2u);
  const RopeHole* red = stage->Holes[0];
  const RopeHole* blue = stage->Holes[1];
  EXPECT_EQ(red->gameObject()->name(), "Hole red");
  EXPECT_EQ(blue->gameObject()->name(), "Hole blue");
  // A hole lists only its own pins, in file order; the foreign pin is in no hole.
  ASSERT_EQ(red->Pins.size(), 2u);
  EXPECT_EQ(red->Pins[0]->gameObject()->name(), "Pin r1");
  EXPECT_EQ(red->Pins[1]->gameObject()->name(), "Pin r2");
  EXPECT_TRUE(blue->Pins.empty());
  // The hole's colour is its visual's material colour, which its rope takes.
  EXPECT_NEAR(red->Visual->sharedMaterial()->color.r, 0xE8 / 255.0, 1e-6);
  // The last byte of #3366FF is FF, so blue is 255 / 255 = 1.
  EXPECT_NEAR(blue->Visual->sharedMaterial()->color.b, 1.0, 1e-6);
  for (const RopeHole* h : {red, blue}) {
    EXPECT_EQ(h->Rope->StartHole.get(), h);
    EXPECT_TRUE(h->Socket);
  }
}

// Ropes wind around the file's radius; the physical circle is a little larger (through the
// pin object's scale) so the probe that ends on the winding circle ends inside the body.
TEST_F(BoardBuilderTest, PinRadiusIsTheFilesAndItsBodyIsSlightlyLarger) {
  struct Case {
    const char* name;
    float radius;
  };
  // r2 has no radius in the text, so its 0.35 is the parser's default.
  for (Case c : {Case{"Pin r1", 0.3f}, Case{"Pin r2", 0.35f}, Case{"Pin d1", 0.5f}}) {
    Pin* pin = nullptr;
    for (Pin* p : root->GetComponentsInChildren<Pin>(true))
      if (p->gameObject()->name() == c.name) pin = p;
    ASSERT_TRUE(pin) << c.name;
    EXPECT_FLOAT_EQ(pin->Radius(), c.radius) << c.name;
    // The collider's own radius is in local units; multiplying by the object's world scale gives
    // the size of the body on the board.
    const float body = pin->Collider2D->radius() * pin->Collider2D->transform()->lossyScale().x;
    EXPECT_FLOAT_EQ(body, c.radius * board::kPinBodyScale) << c.name;
    // The equality above would also hold for a scale of 1 or less, so the body being larger needs
    // its own check.
    EXPECT_GT(body, c.radius) << c.name;
  }
}

// Every sprite the builder makes (pin pulse rings, socket jaws, halos, shadows) finds its
// picture: a renderer without one is drawn as nothing.
TEST(BoardBuilderPictures, EverySpriteRendererHasItsPicture) {
  engine::World world;
  engine::RegisterGfxLoaders();
  std::string error;
  auto data = board::ParseBoard(kBoard, "test.json", &error);
  ASSERT_TRUE(data) << error;
  // Capturing starts after parsing, so the final check covers errors logged while the prefab is
  // built and instantiated.
  testing_support::LogCapture log;
  engine::GameObject* root = engine::Instantiate(board::BuildPrefab(*data));
  const auto sprites = root->GetComponentsInChildren<engine::SpriteRenderer>(true);
  // With no sprites the loop below would pass without checking anything.
  ASSERT_FALSE(sprites.empty());
  for (const engine::SpriteRenderer* sr : sprites)
    EXPECT_TRUE(sr->sprite) << sr->gameObject()->name() << " under "
                            << sr->transform()->parent()->gameObject()->name();
  EXPECT_TRUE(log.At(engine::LogLevel::Error).empty());
}

}  // namespace
