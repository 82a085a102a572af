#include "platform/view_fit.h"

#include <gtest/gtest.h>

namespace {

using platform::FitAspect;
using platform::PixelRect;
using platform::ViewToWindow;
using platform::WindowToView;

TEST(FitAspect, KeepsNineBySixteenCentredWithBars) {
  struct Case {
    int w, h;
    PixelRect want;
  } cases[] = {
      {540, 960, {0, 0, 540, 960}},       // exact
      {1080, 960, {270, 0, 540, 960}},    // wide: side bars
      {540, 1200, {0, 120, 540, 960}},    // tall: top and bottom bars
      {1920, 1080, {656, 0, 608, 1080}},  // landscape monitor, rounded width
      {0, 0, {0, 0, 1, 1}},               // minimised window
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitAspect(c.w, c.h), c.want) << c.w << "x" << c.h;
  }
}

TEST(WindowToView, FlipsYAndRemovesBarsAndDensity) {
  const PixelRect view{270, 0, 540, 960};  // side bars in a 1080 x 960 framebuffer
  struct Case {
    engine::Vec2 window, windowSize, fbSize;
    bool clamp;
    bool inside;
    engine::Vec2 want;
  } cases[] = {
      {{270, 0}, {1080, 960}, {1080, 960}, false, true, {0, 960}},      // top-left of view
      {{810, 960}, {1080, 960}, {1080, 960}, false, true, {540, 0}},    // bottom-right
      {{540, 480}, {1080, 960}, {1080, 960}, false, true, {270, 480}},  // centre
      {{270, 240}, {540, 480}, {1080, 960}, false, true, {270, 480}},   // 2x density
      {{100, 480}, {1080, 960}, {1080, 960}, false, false, {}},         // in the left bar
      {{100, 480}, {1080, 960}, {1080, 960}, true, true, {0, 480}},     // dragged into it
      {{2000, -50}, {1080, 960}, {1080, 960}, true, true, {540, 960}},  // far outside
  };
  for (const Case& c : cases) {
    auto p = WindowToView(c.window, c.windowSize, c.fbSize, view, c.clamp);
    ASSERT_EQ(p.has_value(), c.inside) << c.window;
    if (p) {
      EXPECT_EQ(*p, c.want) << c.window;
    }
    // A point inside the view maps back to where it came from (a clamped one to the edge).
    if (p && !c.clamp) {
      EXPECT_EQ(ViewToWindow(*p, c.windowSize, c.fbSize, view), c.window) << c.window;
    }
  }
  EXPECT_FALSE(WindowToView({1, 1}, {0, 0}, {0, 0}, view, true));
}

}  // namespace
