/*
 * Turns anchors, pivot, size delta and local scale into rectangles: rect() in the element's own
 * space, CanvasRect() in canvas units and WorldRect() in screen pixels. Resolve() does the
 * placing: it recurses up to the canvas root, or to an element with no RectTransform above it,
 * then combines pivot position and scale on the way back down. No result is cached, so each query
 * walks the ancestors again and sees their current values.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace engine {

// Moving the lower-left corner by d shrinks the size by d and shifts the pivot by its (1 - pivot)
// share, which leaves offsetMax unchanged. With pivot 0.5, size 100 and position 0, changing
// offsetMin from -50 to -30 gives size 80 and position 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 d = v - offsetMin();
  sizeDelta_ -= d;
  anchoredPosition_ += Scaled(d, Vec2{1, 1} - pivot_);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  sizeDelta_ += d;
  anchoredPosition_ += Scaled(d, pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect p = parentRect();
  // The anchors already supply part of the size, so only the difference is stored: 300 wanted in a
  // 400-wide parent with anchors 0 and 1 stores -100.
  if (axis == Axis::Horizontal)
    sizeDelta_.x = size - p.width * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - p.height * (anchorMax_.y - anchorMin_.y);
}

RectTransform* RectTransform::parentRectTransform() const {
  for (GameObject* o = gameObject()->parentObject(); o; o = o->parentObject())
    if (auto* rt = o->GetComponent<RectTransform>()) return rt;
  return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // The walk does not stop at the first canvas; later finds overwrite earlier ones, so the
  // outermost wins.
  for (GameObject* o = gameObject(); o; o = o->parentObject())
    if (auto* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

bool RectTransform::IsCanvasRoot() const {
  auto* c = GetComponent<Canvas>();
  return c && c->isRootCanvas();
}

Vec2 RectTransform::CanvasSize() const {
  if (Canvas* c = rootCanvas()) return c->size();
  const Device& d = gameObject()->world().device();
  return {static_cast<float>(d.screenWidth), static_cast<float>(d.screenHeight)};
}

Rect RectTransform::RectIn(Vec2 parentSize) const {
  Vec2 size = Scaled(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::parentRect() const {
  if (!IsCanvasRoot())
    if (RectTransform* p = parentRectTransform()) return p->rect();
  Vec2 s = CanvasSize();
  return {0, 0, s.x, s.y};
}

Rect RectTransform::rect() const {
  if (IsCanvasRoot()) {
    Vec2 s = CanvasSize();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
  }
  Rect p = parentRect();
  return RectIn({p.width, p.height});
}

RectTransform::Frame RectTransform::Resolve() const {
  Vec3 ls = transform()->localScale();
  Vec2 own{ls.x, ls.y};
  RectTransform* parent = IsCanvasRoot() ? nullptr : parentRectTransform();
  Frame f;
  if (!parent) {
    // A canvas root covers the canvas; a loose element sits on a canvas-sized parent
    // whose lower-left corner is the canvas origin.
    Vec2 s = CanvasSize();
    // The root's own local scale is left out, so its frame keeps scale 1; the canvas scale factor
    // enters only in WorldRect().
    if (IsCanvasRoot()) {
      f.rect = {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
      f.pivotPos = Scaled(pivot_, s);
      return f;
    }
    Vec2 anchorRef = Scaled(anchorMin_ + Scaled(anchorMax_ - anchorMin_, pivot_), s);
    f.rect = RectIn(s);
    f.pivotPos = anchorRef + anchoredPosition_;
    f.scale = own;
    return f;
  }
  Frame pf = parent->Resolve();
  Vec2 ps{pf.rect.width, pf.rect.height};
  Vec2 pmin{pf.rect.x, pf.rect.y};
  // The parent's rectangle is measured from its pivot, so pmin is needed to start from its
  // lower-left corner. For a 200-wide parent with pivot 0.5, a child anchored at 1 with position
  // -10 gets -100 + 200 - 10 = 90.
  Vec2 local =
      pmin + Scaled(anchorMin_ + Scaled(anchorMax_ - anchorMin_, pivot_), ps) + anchoredPosition_;
  f.pivotPos = pf.pivotPos + Scaled(local, pf.scale);
  f.scale = Scaled(pf.scale, own);
  f.rect = RectIn(ps);
  return f;
}

Rect RectTransform::CanvasRect() const {
  Frame f = Resolve();
  float x0 = f.pivotPos.x + f.rect.x * f.scale.x;
  float y0 = f.pivotPos.y + f.rect.y * f.scale.y;
  float x1 = x0 + f.rect.width * f.scale.x;
  float y1 = y0 + f.rect.height * f.scale.y;
  // A negative scale mirrors the rectangle; keep width and height positive.
  return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

Rect RectTransform::WorldRect() const {
  Rect r = CanvasRect();
  Canvas* c = rootCanvas();
  float s = c ? c->scaleFactor() : 1.0f;
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

bool RectTransform::ContainsScreenPoint(Vec2 p) const {
  Rect r = WorldRect();
  // All four edges count as inside, so a point on a border shared by two rectangles hits both.
  return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

}  // namespace engine
