/*
 * Covers the widget side of the UI: how group alpha combines, how an image fills, when a graphic
 * takes a pointer, and how tweens drive these properties. Each test creates its own World first
 * and builds a small object tree in it. Property changes are read back straight away, while tweens
 * advance only when the world is stepped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"

using namespace engine;

namespace {

TEST(CanvasGroupTest, EffectiveAlphaIsTheProductUpTheChain) {
  World world;
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root->transform());
  GameObject* leaf = GameObject::Create("leaf", mid->transform());
  auto* rootGroup = root->AddComponent<CanvasGroup>();
  auto* midGroup = mid->AddComponent<CanvasGroup>();
  auto* img = leaf->AddComponent<Image>();
  img->color = Color(1, 0, 0, 0.5f);
  rootGroup->alpha = 0.5f;
  midGroup->alpha = 0.4f;

  struct Case {
    const char* name;
    bool midEnabled, midIgnoresParents;
    float expected;
  };
  // The image's own alpha of 0.5 is multiplied in afterwards, so these rows give effective alphas
  // of 0.1, 0.25 and 0.2.
  const Case cases[] = {
      {"both groups", true, false, 0.5f * 0.4f},
      {"disabled group counts for nothing", false, false, 0.5f},
      {"group ignoring its parents stops the chain", true, true, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same objects serve all rows, so both switches are set each time and no row depends on
    // the one before.
    midGroup->SetEnabled(c.midEnabled);
    midGroup->ignoreParentGroups = c.midIgnoresParents;
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(leaf), c.expected, 1e-6f);
    Color eff = img->EffectiveColor();
    EXPECT_NEAR(eff.a, 0.5f * c.expected, 1e-6f);
    EXPECT_EQ(eff.r, 1.0f);
  }
}

TEST(ImageTest, FillAmountIsClampedAndShapesTheFilledRect) {
  World world;
  auto* img = GameObject::Create("bar")->AddComponent<Image>();
  struct Case {
    float in, stored;
  };
  // NaN has its own row because it compares false with everything, so a clamp built only on
  // comparisons could let it through. It has to be stored as 0.
  for (Case c : {Case{0.3f, 0.3f}, Case{-0.5f, 0}, Case{1.7f, 1}, Case{NAN, 0}, Case{1, 1}}) {
    img->SetFillAmount(c.in);
    EXPECT_EQ(img->fillAmount(), c.stored) << c.in;
  }

  img->SetFillAmount(0.25f);
  const Rect full{100, 200, 400, 80};
  EXPECT_EQ(img->FilledRect(full), full) << "not a filled image";
  img->type = Image::Type::Filled;
  struct Shape {
    Image::FillMethod method;
    int origin;
    Rect expected;
  };
  // A quarter of 400 is 100 and a quarter of 80 is 20. Filling from the right or top moves the
  // origin instead: 100 + 400 - 100 = 400 and 200 + 80 - 20 = 260. A radial fill keeps the full
  // rectangle, since a sector is not a rectangle.
  const Shape shapes[] = {
      {Image::FillMethod::Horizontal, Image::Left, {100, 200, 100, 80}},
      {Image::FillMethod::Horizontal, Image::Right, {400, 200, 100, 80}},
      {Image::FillMethod::Vertical, Image::Bottom, {100, 200, 400, 20}},
      {Image::FillMethod::Vertical, Image::Top, {100, 260, 400, 20}},
      {Image::FillMethod::Radial360, Image::Origin360Top, full},
  };
  for (const Shape& s : shapes) {
    img->fillMethod = s.method;
    img->fillOrigin = s.origin;
    EXPECT_EQ(img->FilledRect(full), s.expected);
  }
}

TEST(GraphicTest, OnlyGraphicsWithARectOnAnActiveCanvasTakePointers) {
  World world;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  GameObject* label = GameObject::Create("label", canvas->transform());
  auto* text = label->AddComponent<Text>();
  EXPECT_FALSE(text->AcceptsPointerAt({540, 960})) << "no rectangle: not a UI element";
  label->AddComponent<RectTransform>();
  EXPECT_TRUE(text->AcceptsPointerAt({540, 960}));
  EXPECT_FALSE(text->AcceptsPointerAt({540, 1100}));
  // Only the canvas is switched off; the label itself stays untouched and still has to refuse the
  // point it took before.
  canvas->SetActive(false);
  EXPECT_FALSE(text->AcceptsPointerAt({540, 960}));
}

TEST(UiTweenTest, WidgetTweensReachTheirEndsAndStopWithTheirWidget) {
  World world;
  GameObject* o = GameObject::Create("w");
  auto* img = o->AddComponent<Image>();
  auto* group = o->AddComponent<CanvasGroup>();
  img->SetFillAmount(0);
  DoFade(img, 0.2f, 0.5f);
  DoFade(group, 0, 0.5f);
  DoFillAmount(img, 1.5f, 1.0f).SetEase(Ease::Linear);
  world.Run(0.5f, 0.1f);
  EXPECT_NEAR(img->color.a, 0.2f, 1e-5f);
  EXPECT_NEAR(group->alpha, 0, 1e-5f);
  // Halfway through, the value is 0.75 because the tween aims at the raw end of 1.5. Clamping the
  // end to 1 up front would give 0.5 here.
  EXPECT_NEAR(img->fillAmount(), 0.5f * 1.5f, 1e-3f);
  world.Run(0.5f, 0.1f);
  EXPECT_EQ(img->fillAmount(), 1.0f);  // the setter clamps the overshooting end

  DoColor(img, Color::Red(), 1.0f);
  world.Step(0.1f);
  // The colour tween still has 0.9 seconds to go when its image is freed, so it has to notice the
  // loss and drop out of the active count.
  world.DestroyImmediate(o);
  world.Run(1.0f, 0.1f);  // must not touch the freed image
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
