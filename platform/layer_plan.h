#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

// A box of framebuffer pixels, [x0, x1) by [y0, y1), origin bottom-left.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int64_t area() const { return empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
  PixelBox Grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
  PixelBox Clipped(const PixelBox& to) const;
  PixelBox Union(const PixelBox& o) const;
  bool Overlaps(const PixelBox& o) const;
  bool operator==(const PixelBox&) const = default;
};

// One thing a frame draws, as the plan sees it: who it is (stable from frame to frame),
// a hash of everything its pixels depend on, and the pixels it may touch.
struct Piece {
  uint64_t key = 0;
  uint64_t look = 0;
  PixelBox box;
};

// Decides how a frame is drawn when most of it looks like the last one. The renderer keeps
// a picture of the pieces that have stopped changing (the kept layer) and, each frame,
// copies back what it drew over last frame and draws anew, from scratch and in the usual
// order, only the boxes where a piece changed, came or went. Every piece is still drawn
// where it shows, so the picture is the one a whole frame would give.
class LayerPlan {
 public:
  struct Frame {
    bool full = false;          // draw the whole view as usual; the kept layer plays no part
    bool bake = false;          // draw the whole view with the `kept` pieces into the kept layer
    std::vector<uint8_t> kept;  // per piece, with `bake`
    std::vector<PixelBox> restore;  // copied back from the kept layer before drawing
    std::vector<PixelBox> redraw;   // drawn anew with every piece over them; disjoint
  };
  // A piece that has looked the same for this many drawn frames, or a kept one that went
  // away, is worth drawing the kept layer anew for.
  static constexpr int kSettleFrames = 8;
  // Boxes closer than this are drawn as one, and a redrawn box reaches this far past its
  // pieces (edge smoothing mixes a pixel with its neighbour).
  static constexpr int kMargin = 2;

  // `pieces` in drawing order, their keys distinct. `setting` hashes what every piece is
  // drawn with (camera, light, view, target); a change forgets the kept layer.
  Frame Next(const std::vector<Piece>& pieces, uint64_t setting, const PixelBox& view);
  // Something was drawn over the target after the frame (an overlay): copied back next time.
  void DrawnOver(const PixelBox& box) { drawnOver_.push_back(box); }
  // The kept layer or the target lost their pictures.
  void Forget();

 private:
  struct Track {
    uint64_t look = 0;
    int steady = 0;  // drawn frames it has looked the same (or been gone)
    bool present = false;
    bool kept = false;
    uint64_t keptLook = 0;
    PixelBox keptBox;
    uint32_t keptOrder = 0;
    uint64_t seen = 0;
  };
  void Bake(const std::vector<Piece>& pieces, Frame& f);
  std::vector<PixelBox> Merge(std::vector<PixelBox> boxes, const PixelBox& view) const;
  static int64_t Area(const std::vector<PixelBox>& boxes);

  std::unordered_map<uint64_t, Track> tracks_;
  uint64_t frame_ = 0;
  bool valid_ = false;  // the kept layer holds the kept pieces as tracked
  uint64_t setting_ = 0;
  int settingSteady_ = 0;
  std::vector<PixelBox> drawn_;  // drawn over the kept layer's picture in the last frame
  std::vector<PixelBox> drawnOver_;
};

}  // namespace platform
