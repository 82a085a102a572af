#pragma once
#include "engine/core/component.h"
#include "engine/core/device.h"
#include "engine/math/vec.h"

namespace engine {

class Canvas;

// Where a widget sits inside its parent rectangle. Lives next to the object's Transform;
// the Transform's local scale (x, y) scales the rectangle and its children about the pivot,
// its position is not used. All values are in canvas units.
//
// The anchors are fractions of the parent rectangle; anchoredPosition is the pivot's
// offset from the anchor reference point; sizeDelta is the size beyond the anchored
// region; offsetMin / offsetMax are the lower-left and upper-right corners relative to
// the anchor corners. The setters keep all of them consistent.
class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 offsetMin() const { return anchoredPosition_ - Scaled(sizeDelta_, pivot_); }
  Vec2 offsetMax() const { return anchoredPosition_ + Scaled(sizeDelta_, Vec2{1, 1} - pivot_); }

  void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  // Moves the rectangle: anchoredPosition and sizeDelta stay.
  void SetPivot(Vec2 v) { pivot_ = v; }
  void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
  void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
  // Move one corner, keeping the other where it is.
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Gives the rectangle that size along the axis under its current anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in its own space (origin at the pivot), resolved against the parent.
  Rect rect() const;
  // The parent's rectangle this one is resolved against: the nearest ancestor
  // RectTransform, or the whole canvas for a canvas root or an element without one.
  Rect parentRect() const;
  // The rectangle on the canvas, canvas units, origin at the canvas's bottom-left.
  Rect CanvasRect() const;
  // The rectangle on the screen in pixels, origin bottom-left (screen-space canvases:
  // the world is the screen).
  Rect WorldRect() const;
  bool ContainsScreenPoint(Vec2 pixels) const;

  // The outermost canvas above (or on) this object; null when there is none.
  Canvas* rootCanvas() const;

 private:
  struct Frame {
    Vec2 pivotPos;  // pivot on the canvas
    Vec2 scale{1, 1};
    Rect rect;  // own space, unscaled
  };
  static Vec2 Scaled(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  RectTransform* parentRectTransform() const;
  bool IsCanvasRoot() const;
  Vec2 CanvasSize() const;
  Rect RectIn(Vec2 parentSize) const;
  Frame Resolve() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
