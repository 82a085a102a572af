// How a frame is drawn over the kept picture: every box where a piece changed, came or went
// must be drawn anew (a box left out shows a ghost of the old frame), the kept picture must be
// drawn again once a change has come to rest, and a frame that would redraw most of the view
// is drawn whole.
#include "platform/layer_plan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::LayerPlan;
using platform::Piece;
using platform::PixelBox;

const PixelBox kView{0, 0, 400, 800};
constexpr int kM = LayerPlan::kMargin;

Piece At(uint64_t key, uint64_t look, PixelBox box) {
  return {key, look, box};
}

// A board at rest (a plate under everything, two pins) and a rope that moves every frame.
std::vector<Piece> Board(uint64_t ropeLook, PixelBox rope, uint64_t pinLook = 1) {
  return {At(1, 1, kView), At(2, pinLook, {50, 50, 80, 80}), At(3, 1, {300, 600, 330, 630}),
          At(4, ropeLook, rope)};
}

// Frames until the plan keeps a picture: the first frame of a setting is whole, the second
// keeps what stood still.
void Settle(LayerPlan& plan, uint64_t setting = 7) {
  ASSERT_TRUE(plan.Next(Board(1, {100, 100, 150, 150}), setting, kView).full);
  const LayerPlan::Frame f = plan.Next(Board(2, {100, 100, 150, 150}), setting, kView);
  ASSERT_TRUE(f.bake);
  ASSERT_EQ(f.kept, (std::vector<uint8_t>{1, 1, 1, 0}));
}

TEST(LayerPlanTest, AMovingPieceIsRedrawnWhereItIsAndWhereItWasDrawnLastFrame) {
  LayerPlan plan;
  Settle(plan);
  const LayerPlan::Frame f = plan.Next(Board(3, {120, 100, 170, 150}), 7, kView);
  EXPECT_FALSE(f.full || f.bake);
  EXPECT_EQ(f.redraw, (std::vector<PixelBox>{PixelBox{120, 100, 170, 150}.Grown(kM)}));
  // Last frame drew the rope at its old place over the kept picture: that box comes back.
  EXPECT_EQ(f.restore, (std::vector<PixelBox>{PixelBox{100, 100, 150, 150}.Grown(2 * kM)}));
}

TEST(LayerPlanTest, ChangedPiecesRedrawTheirKeptBoxesUntilTheyRestThenAreKept) {
  struct Case {
    const char* what;
    std::vector<Piece> frame;         // the board after the change
    std::vector<PixelBox> redraw;     // boxes drawn anew in the frame of the change
    std::vector<uint8_t> keptAtRest;  // after the change held still
  };
  const PixelBox rope{100, 100, 150, 150};
  const std::vector<Case> cases = {
      {"a pin lights up",
       Board(9, rope, 5),
       {PixelBox{50, 50, 80, 80}.Grown(kM), rope.Grown(kM)},
       {1, 1, 1, 0}},
      {"a pin moves",
       {At(1, 1, kView), At(2, 5, {200, 200, 230, 230}), At(3, 1, {300, 600, 330, 630}),
        At(4, 9, rope)},
       {PixelBox{200, 200, 230, 230}.Grown(kM), PixelBox{50, 50, 80, 80}.Grown(kM), rope.Grown(kM)},
       {1, 1, 1, 0}},
      {"a popup comes",
       [&] {
         auto b = Board(9, rope);
         b.push_back(At(5, 1, {0, 300, 400, 500}));
         return b;
       }(),
       {rope.Grown(kM), PixelBox{0, 300, 400, 500}.Grown(kM).Clipped(kView)},
       {1, 1, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayerPlan plan;
    Settle(plan);
    LayerPlan::Frame f = plan.Next(c.frame, 7, kView);
    EXPECT_FALSE(f.full || f.bake);
    EXPECT_EQ(f.redraw, c.redraw);
    // The rope keeps moving; the changed piece holds still until it is worth keeping.
    uint64_t look = 10;
    for (int i = 0; i < LayerPlan::kSettleFrames && !f.bake; ++i) {
      std::vector<Piece> next = c.frame;
      next[3].look = look++;
      f = plan.Next(next, 7, kView);
    }
    ASSERT_TRUE(f.bake);
    EXPECT_EQ(f.kept, c.keptAtRest);
    EXPECT_EQ(f.redraw, (std::vector<PixelBox>{rope.Grown(kM)}));
  }
}

TEST(LayerPlanTest, APieceGoneIsDrawnAwayAtOnce) {
  LayerPlan plan;
  Settle(plan);
  std::vector<Piece> gone = Board(3, {100, 100, 150, 150});
  gone.erase(gone.begin() + 2);  // the pin at (300, 600)
  const LayerPlan::Frame f = plan.Next(gone, 7, kView);
  ASSERT_TRUE(f.bake);
  EXPECT_EQ(f.kept, (std::vector<uint8_t>{1, 1, 0}));
}

TEST(LayerPlanTest, NearBoxesAreDrawnAsOneAndFarOnesApart) {
  LayerPlan plan;
  Settle(plan);
  auto frame = [&](PixelBox a, PixelBox b, uint64_t look) {
    std::vector<Piece> p = Board(look, a);
    p.push_back(At(9, look, b));
    return plan.Next(p, 7, kView).redraw;
  };
  frame({100, 100, 150, 150}, {100, 300, 150, 350}, 20);  // the new piece joins the plan
  EXPECT_EQ(frame({100, 100, 150, 150}, {100, 300, 150, 350}, 21).size(), 2u);
  EXPECT_EQ(frame({100, 100, 150, 150}, {100, 150 + 2 * kM, 150, 200}, 22),
            (std::vector<PixelBox>{PixelBox{100, 100, 150, 200}.Grown(kM)}));
}

TEST(LayerPlanTest, FramesThatCannotUseTheKeptPictureAreDrawnWhole) {
  const PixelBox rope{100, 100, 150, 150};
  struct Case {
    const char* what;
    std::vector<Piece> frame;
    uint64_t setting;
  };
  const std::vector<Case> cases = {
      {"the camera moved", Board(3, rope), 8},
      {"most of the view changes", Board(3, {0, 0, 400, 500}), 7},
      {"two pieces claim one key",
       [&] {
         auto b = Board(3, rope);
         b.push_back(b[1]);
         return b;
       }(),
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayerPlan plan;
    Settle(plan);
    EXPECT_TRUE(plan.Next(c.frame, c.setting, kView).full);
  }
}

TEST(LayerPlanTest, KeptPiecesDrawnInAnotherOrderMakeANewKeptPicture) {
  LayerPlan plan;
  Settle(plan);
  std::vector<Piece> swapped = Board(3, {100, 100, 150, 150});
  std::swap(swapped[1], swapped[2]);
  EXPECT_TRUE(plan.Next(swapped, 7, kView).bake);
}

TEST(LayerPlanTest, AfterAWholeFrameTheWholeViewIsCopiedBack) {
  LayerPlan plan;
  Settle(plan);
  ASSERT_TRUE(plan.Next(Board(3, {0, 0, 400, 500}), 7, kView).full);
  const LayerPlan::Frame f = plan.Next(Board(4, {100, 100, 150, 150}), 7, kView);
  EXPECT_FALSE(f.full || f.bake);
  EXPECT_EQ(f.restore, (std::vector<PixelBox>{kView}));
}

}  // namespace
