/*
 * Pins down how anchors, pivot, offsets and size delta resolve into rectangles, and how the canvas
 * turns a screen size into its own units. The fixture owns a world with one canvas, and the tests
 * hang new children under it and place them through the setters. The same element is then read
 * back in three spaces: canvas units, pixels, and its own space with the pivot at the origin. The
 * screen size has to be set before the scale or a rectangle is read, since the expected numbers
 * are worked out from it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace {

// The tolerance of 0.01 absorbs float rounding from multiplying and dividing by the canvas scale.
// The trace adds the case name to a failure, which would otherwise point only at these shared
// lines.
void ExpectRect(Rect expected, Rect actual, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(expected.x, actual.x, 1e-2f);
  EXPECT_NEAR(expected.y, actual.y, 1e-2f);
  EXPECT_NEAR(expected.width, actual.width, 1e-2f);
  EXPECT_NEAR(expected.height, actual.height, 1e-2f);
}

// One placement recipe with its expected result. Anchors are fractions of the parent, and place
// runs after anchors and pivot are set, so its numbers are read against them.
struct Layout {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot;
  std::function<void(RectTransform&)> place;
  // Expected canvas rectangle for a canvas of W x H units.
  std::function<Rect(float W, float H)> expected;
};

// With stretched anchors the size delta is added to the anchored span. The bottom bar on a 1080
// wide canvas is 1080 - 100 = 980 wide, and its centred pivot at 540 puts the left edge at 540 -
// 490 = 50. With a point anchor the span is zero and the delta is the size itself.
const Layout kLayouts[] = {
    {"centred point anchor",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     [](RectTransform& r) {
       r.SetSizeDelta({200, 100});
     },
     [](float W, float H) {
       return Rect{W / 2 - 100, H / 2 - 50, 200, 100};
     }},
    {"stretched with offsets",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     [](RectTransform& r) {
       r.SetOffsetMin({10, 20});
       r.SetOffsetMax({-30, -40});
     },
     [](float W, float H) {
       return Rect{10, 20, W - 40, H - 60};
     }},
    {"top-right corner, pivot at the corner",
     {1, 1},
     {1, 1},
     {1, 1},
     [](RectTransform& r) {
       r.SetSizeDelta({100, 50});
       r.SetAnchoredPosition({-10, -10});
     },
     [](float W, float H) {
       return Rect{W - 110, H - 60, 100, 50};
     }},
    {"bottom bar stretched across",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     [](RectTransform& r) {
       r.SetSizeDelta({-100, 150});
       r.SetAnchoredPosition({0, 25});
     },
     [](float W, float) {
       return Rect{50, 25, W - 100, 150};
     }},
    {"lower-left pivot on a centre anchor",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     [](RectTransform& r) {
       r.SetSizeDelta({10, 10});
       r.SetAnchoredPosition({5, 5});
     },
     [](float W, float H) {
       return Rect{W / 2 + 5, H / 2 + 5, 10, 10};
     }},
};

struct Screen {
  int w, h;
  float scale;  // pixels per canvas unit when matching the width
};
const Screen kScreens[] = {{1080, 1920, 1.0f}, {1125, 2436, 1125.0f / 1080.0f}};

class RectTest : public ::testing::Test {
 protected:
  // GameObject::Create takes no world argument, so the world member has to be alive before this
  // body runs.
  RectTest() {
    canvasObj = GameObject::Create("Canvas");
    canvas = canvasObj->AddComponent<Canvas>();
    canvasObj->AddComponent<RectTransform>();
  }
  RectTransform* Child(const char* name, Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<RectTransform>();
  }
  World world;
  GameObject* canvasObj;
  Canvas* canvas;
};

TEST_F(RectTest, LayoutsResolveAgainstTheCanvasAtTwoScreenSizes) {
  for (const Screen& s : kScreens) {
    world.device().SetScreen(s.w, s.h);
    ASSERT_NEAR(canvas->scaleFactor(), s.scale, 1e-5f);
    // Screen pixels divided by scale give canvas units: the second screen keeps W at 1080, while H
    // becomes 2436 / 1.041667, about 2338.56.
    float W = s.w / s.scale, H = s.h / s.scale;
    for (const Layout& l : kLayouts) {
      RectTransform* r = Child(l.name, canvasObj->transform());
      r->SetAnchors(l.anchorMin, l.anchorMax);
      r->SetPivot(l.pivot);
      l.place(*r);
      Rect c = l.expected(W, H);
      ExpectRect(c, r->CanvasRect(), l.name);
      ExpectRect({c.x * s.scale, c.y * s.scale, c.width * s.scale, c.height * s.scale},
                 r->WorldRect(), l.name);
      // In its own space an element starts at minus pivot times size. The 100 x 50 box with pivot
      // (1, 1) therefore reads (-100, -50, 100, 50), whatever the screen.
      ExpectRect({-l.pivot.x * c.width, -l.pivot.y * c.height, c.width, c.height}, r->rect(),
                 l.name);
    }
  }
}

TEST_F(RectTest, ParentScaleAndPlainObjectsInBetween) {
  RectTransform* panel = Child("panel", canvasObj->transform());
  panel->SetSizeDelta({400, 200});
  panel->transform()->SetLocalScale({2, 2, 1});
  // A plain object between the panel and the child does not take part in the layout.
  GameObject* plain = GameObject::Create("plain", panel->transform());
  RectTransform* child = Child("child", plain->transform());
  child->SetAnchors({0, 0}, {1, 1});
  child->SetOffsetMin({10, 10});
  child->SetOffsetMax({-10, -10});
  // The panel is centred at (540, 960), and its scale of 2 doubles 400 x 200 to 800 x 400. The
  // child insets the unscaled panel by 10 per side, giving 380 x 180 in its own units and 760 x
  // 360 on the canvas.
  ExpectRect({540 - 400, 960 - 200, 800, 400}, panel->CanvasRect(), "panel");
  ExpectRect({540 - 380, 960 - 180, 760, 360}, child->CanvasRect(), "child");
  ExpectRect({-190, -90, 380, 180}, child->rect(), "child own");
  // The child's left edge lies at 540 - 380 = 160, so x = 161 is inside and x = 159 is outside.
  EXPECT_TRUE(child->ContainsScreenPoint({540 - 379, 960}));
  EXPECT_FALSE(child->ContainsScreenPoint({540 - 381, 960}));
}

// Moving one corner has to change size and anchored position together. With pivot y 0.5, lowering
// the top by 44 also lowers the pivot by 22; with pivot y 1 the pivot moves the full 44.
TEST_F(RectTest, CornerSettersKeepTheOtherCornerAndStayConsistent) {
  struct Case {
    Vec2 pivot, anchorMin, anchorMax;
  };
  const Case cases[] = {{{0.5f, 0.5f}, {0, 0}, {1, 1}},
                        {{0, 1}, {0.5f, 0.5f}, {0.5f, 0.5f}},
                        {{1, 0.25f}, {1, 0}, {1, 1}}};
  for (const Case& c : cases) {
    RectTransform* r = Child("r", canvasObj->transform());
    r->SetPivot(c.pivot);
    r->SetAnchors(c.anchorMin, c.anchorMax);
    r->SetAnchoredPosition({7, -3});
    r->SetSizeDelta({50, 60});
    Vec2 min = r->offsetMin();
    Rect before = r->CanvasRect();
    // The notch adjustment: lower the top edge by 44, the rest stays.
    r->SetOffsetMax(r->offsetMax() - Vec2{0, 44});
    EXPECT_EQ(r->offsetMin(), min);
    Rect after = r->CanvasRect();
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    EXPECT_NEAR(after.width, before.width, 1e-3f);
    EXPECT_NEAR(after.height, before.height - 44, 1e-3f);
    Vec2 max = r->offsetMax();
    r->SetOffsetMin({1, 2});
    EXPECT_EQ(r->offsetMax(), max);
    EXPECT_EQ(r->offsetMin(), (Vec2{1, 2}));
  }
}

// The blend is geometric, not a plain average. Width gives 1080 / 1080 = 1 and height gives 1080 /
// 1920 = 0.5625, so a match of 0.5 yields sqrt(0.5625) = 0.75, where averaging would give 0.78125.
TEST_F(RectTest, MatchBlendsWidthAndHeightRatios) {
  world.device().SetScreen(1080, 1080);
  struct Case {
    float match, scale;
  };
  for (Case c : {Case{0, 1}, Case{1, 0.5625f}, Case{0.5f, 0.75f}}) {
    canvas->match = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << c.match;
    EXPECT_NEAR(canvas->size().y, 1080 / c.scale, 1e-2f);
    ExpectRect({0, 0, 1080, 1080}, canvasObj->GetComponent<RectTransform>()->WorldRect(),
               "canvas covers the screen");
  }
}

// At twice the reference width the scale is 2, so 100 pixels become 50 units and 3600 become 1800.
TEST_F(RectTest, SafeAreaInCanvasUnits) {
  world.device().SetScreen(2160, 3840);
  world.device().safeArea = {0, 100, 2160, 3600};
  EXPECT_EQ(canvas->safeArea(), (Rect{0, 50, 1080, 1800}));
  EXPECT_EQ(canvas->ScreenToCanvas({2160, 3840}), (Vec2{1080, 1920}));
}

TEST_F(RectTest, SizeWithCurrentAnchorsUnderStretch) {
  RectTransform* r = Child("r", canvasObj->transform());
  r->SetAnchors({0.25f, 0}, {0.75f, 1});
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
  EXPECT_NEAR(r->rect().width, 300, 1e-3f);
  EXPECT_NEAR(r->rect().height, 100, 1e-3f);
  // The anchors span half of 1080, which is 540, so a width of 300 needs a size delta of -240.
  EXPECT_NEAR(r->sizeDelta().x, 300 - 540, 1e-3f);
}

}  // namespace
