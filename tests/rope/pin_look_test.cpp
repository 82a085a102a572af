#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/material.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/resources/resources.h"
#include "tests/rope/rope_fixture.h"
#include "tests/support/log_capture.h"

using engine::Color;
using rope_testing::BoardWorld;

namespace {

// Red owns r1 (named for an emission material that ships) and the pins of a second hole
// are blue; "odd" has a colour whose material name has no emission material.
constexpr const char* kTwoHoles = R"({ "format": "windlass-board/1", "name": "t",
  "ground": {"min": [-5, -6], "max": [5, 6]},
  "holes": [
    { "id": "red", "color": "#E84A5F", "start": [-2, -4], "knob": [-2, -3], "socket": [-2, 5],
      "pins": [ {"id": "r1", "at": [-2, 0]} ] },
    { "id": "blue", "color": "#4682ED", "start": [2, -4], "knob": [2, -3], "socket": [2, 5],
      "pins": [ {"id": "b1", "at": [2, 0]} ] } ] })";

Color Body(const Pin* p) {
  return p->Visual->sharedMaterial()->color;
}

// Each case rolls and unrolls ropes on r1 in order ("+red" rolls the red rope, "-blue"
// unrolls the blue one) and checks the look after the last step.
TEST(PinLook, LookTableAfterEveryChangeOfRolledRopes) {
  struct Case {
    std::vector<std::string> steps;
    Pin::Look look;
    bool lightMaterial;  // the body shows the emission copy
    bool ownColour;      // else the invalid colour, on both materials
    size_t rolled;
  };
  const Case cases[] = {
      {{}, Pin::Look::Normal, false, true, 0},
      {{"+red"}, Pin::Look::Lit, true, true, 1},
      {{"+red", "+red"}, Pin::Look::Lit, true, true, 1},
      {{"+blue"}, Pin::Look::Invalid, false, false, 1},
      {{"+red", "+blue"}, Pin::Look::Invalid, false, false, 2},
      {{"+red", "+blue", "-blue"}, Pin::Look::Lit, true, true, 1},
      {{"+red", "+blue", "-red"}, Pin::Look::Invalid, false, false, 1},
      {{"+red", "-red"}, Pin::Look::Normal, false, true, 0},
      {{"-red"}, Pin::Look::Normal, false, true, 0},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const auto& s : c.steps) name += s + " ";
    SCOPED_TRACE(name);
    BoardWorld b(kTwoHoles);
    Pin* pin = b.pin("r1");
    const Color own = pin->PinColor();
    for (const auto& s : c.steps) {
      Rope3D* rope = b.rope(s.substr(1) == "red" ? 0 : 1);
      if (s[0] == '+')
        pin->Roll(rope, false);
      else
        pin->UnRoll(rope, false);
    }
    EXPECT_EQ(pin->look(), c.look);
    EXPECT_EQ(pin->RolledRopes.size(), c.rolled);
    EXPECT_EQ(pin->Visual->sharedMaterial(),
              c.lightMaterial ? pin->LightMaterial() : pin->NormalMaterial());
    // The halo shows with the lit look only.
    EXPECT_EQ(pin->Glow->gameObject()->activeSelf(), c.lightMaterial);
    const Color want = c.ownColour ? own : Color::Red();
    EXPECT_EQ(pin->NormalMaterial()->color, want);
    EXPECT_EQ(pin->LightMaterial()->color, want);
  }
}

TEST(PinLook, EmissionMaterialIsCopiedAndAMissingOneFallsBackToTheNormalCopy) {
  BoardWorld b(kTwoHoles);
  Pin* pin = b.pin("r1");
  ASSERT_EQ(pin->NormalMaterial()->name, "Red");
  EXPECT_NE(pin->LightMaterial(), pin->NormalMaterial());
  auto loaded = engine::Resources::Load<engine::Material>("ColorEmission/Red");
  ASSERT_TRUE(loaded);
  EXPECT_NE(pin->LightMaterial(), loaded);  // a copy: the loaded one is only a template
  EXPECT_EQ(pin->Visual->sharedMaterial(), pin->NormalMaterial());
  // The glow is the pin's own colour scaled, so it adds light without shifting the hue,
  // as strong against the colour as the template's.
  const Color own = pin->PinColor(), glow = pin->LightMaterial()->emission;
  const float strength = loaded->emission.r / loaded->color.r;
  EXPECT_GT(strength, 0.1f);
  EXPECT_NEAR(glow.r, own.r * strength, 1e-4f);
  EXPECT_NEAR(glow.g, own.g * strength, 1e-4f);
  EXPECT_NEAR(glow.b, own.b * strength, 1e-4f);

  // A pin whose material names no emission material lights with its normal copy.
  engine::GameObject* o = engine::GameObject::Create("Pin odd");
  auto* odd = o->AddComponent<Pin>();
  odd->Visual = o->AddComponent<engine::MeshRenderer>();
  auto mat = std::make_shared<engine::Material>();
  mat->name = "NoSuchGlow";
  odd->Visual->SetSharedMaterial(mat);
  b.world.Step(rope_testing::kDt);
  EXPECT_EQ(odd->LightMaterial(), odd->NormalMaterial());
  EXPECT_NE(odd->NormalMaterial(), mat);
}

// The pulse: on at 0.5 alpha and 0.5 scale, scaling to 1.2 and fading to 0.2 over 0.2 s, then
// off. An invalid roll plays none but still tints the ring with the invalid colour; a second
// roll by the same rope plays none.
// A knob that starts on another hole's pin winds it in the rope's first update, before the
// pin's own Start: the pin once lost its material there ("refused path 'ColorEmission/'",
// a white pin).
TEST(PinLook, APinWoundBeforeItsStartKeepsItsMaterials) {
  std::string board = kTwoHoles;
  const std::string knob = "\"knob\": [-2, -3]";
  board.replace(board.find(knob), knob.size(), "\"knob\": [2, 0]");  // on blue's b1
  testing_support::LogCapture log;
  BoardWorld b(board);
  Pin* pin = b.pin("b1");
  ASSERT_TRUE(pin);
  EXPECT_EQ(pin->look(), Pin::Look::Invalid);
  EXPECT_NE(Body(pin), pin->PinColor());  // the invalid colour, on the pin's own material
  EXPECT_EQ(pin->Visual->sharedMaterial(), pin->NormalMaterial());
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(PinLook, PulseRingOnCleanRollsOnly) {
  BoardWorld b(kTwoHoles);
  Pin* pin = b.pin("r1");
  engine::SpriteRenderer* ring = pin->Circle;
  engine::GameObject* ringObj = ring->gameObject();
  ASSERT_FALSE(ringObj->activeSelf());

  pin->Roll(b.rope(0), false);
  EXPECT_TRUE(ringObj->activeSelf());
  EXPECT_FLOAT_EQ(ring->color.a, 0.5f);
  EXPECT_EQ(ringObj->transform()->localScale(), engine::Vec3::One() * 0.5f);
  EXPECT_EQ(ring->color.WithAlpha(1), Body(pin).WithAlpha(1));
  b.world.Step(0.1f);
  EXPECT_GT(ringObj->transform()->localScale().x, 0.5f);
  EXPECT_LT(ringObj->transform()->localScale().x, 1.2f);
  EXPECT_LT(ring->color.a, 0.5f);
  EXPECT_GT(ring->color.a, 0.2f);
  b.world.Step(0.15f);
  EXPECT_FALSE(ringObj->activeSelf());
  EXPECT_FLOAT_EQ(ringObj->transform()->localScale().x, 1.2f);
  EXPECT_FLOAT_EQ(ring->color.a, 0.2f);

  pin->Roll(b.rope(0), false);  // already wound: nothing
  EXPECT_FALSE(ringObj->activeSelf());

  pin->Roll(b.rope(1), false);  // foreign: invalid, no pulse, ring tinted all the same
  EXPECT_FALSE(ringObj->activeSelf());
  EXPECT_EQ(ring->color, Color::Red());

  pin->UnRoll(b.rope(1), false);  // back to lit, without a pulse
  EXPECT_EQ(pin->look(), Pin::Look::Lit);
  EXPECT_FALSE(ringObj->activeSelf());
}

// A pulse restarted while one runs: the running fade ends at once, the ring starts again.
TEST(PinLook, PulseRestartCompletesTheRunningFade) {
  BoardWorld b(kTwoHoles);
  Pin* pin = b.pin("b1");
  pin->Roll(b.rope(1), false);
  b.world.Step(0.1f);
  pin->UnRoll(b.rope(1), false);
  pin->Roll(b.rope(1), false);
  EXPECT_TRUE(pin->Circle->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(pin->Circle->color.a, 0.5f);
  EXPECT_EQ(pin->Circle->gameObject()->transform()->localScale(), engine::Vec3::One() * 0.5f);
  // A quarter into the new fade (out-quad: 0.4375 of the way) reads 0.369; the old one,
  // had it been left running, would stand at 0.219.
  b.world.Step(0.05f);
  EXPECT_NEAR(pin->Circle->color.a, 0.5f - 0.3f * 0.4375f, 0.01f);
}

// Radius is the collider's radius times the collider object's own x scale; the pin object
// above it is scaled a little up so that its physical circle is just larger.
TEST(PinLook, RadiusAndThePhysicalCircleJustOutsideIt) {
  BoardWorld b(kTwoHoles);
  Pin* pin = b.pin("r1");
  EXPECT_FLOAT_EQ(pin->Radius(), 0.35f);
  pin->Collider2D->transform()->SetLocalScale({2, 3, 1});
  EXPECT_FLOAT_EQ(pin->Radius(), 0.7f);
  pin->Collider2D->transform()->SetLocalScale({1, 1, 1});
  // A ray ending exactly on the winding circle still reports the pin.
  engine::Vec2 c = pin->transform()->position().xy();
  auto hit = engine::Physics2D::Raycast(c + engine::Vec2{0, -2}, {0, 1}, 2 - pin->Radius());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, pin->Collider2D.get());
  EXPECT_NEAR(hit.distance, 2 - pin->Radius() * board::kPinBodyScale, 1e-5f);
}

}  // namespace
