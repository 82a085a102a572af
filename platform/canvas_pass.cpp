// The UI part of a frame: every canvas graphic in drawing order, in screen pixels.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/radial_fill.h"
#include "platform/render_item.h"
#include "platform/text_sizing.h"

namespace platform {

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

Color Mul(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Where a w x h block sits in `r` for the text anchor.
Vec2 Anchored(Rect r, float w, float h, engine::TextAnchor a) {
  const int i = static_cast<int>(a);
  const int col = i % 3, row = i / 3;  // row 0 upper, 2 lower
  float x = r.x + (col == 0 ? 0 : col == 1 ? (r.width - w) / 2 : r.width - w);
  float y = r.y + (row == 2 ? 0 : row == 1 ? (r.height - h) / 2 : r.height - h);
  return {std::round(x), std::round(y)};
}

}  // namespace

void Renderer::GatherCanvas(engine::World& world, PixelRect view, float realDt) {
  const std::vector<engine::Graphic*>& graphics = engine::GraphicsInDrawOrder(world);
  canvasProj_ = Jittered(engine::Mat4::Ortho(0, static_cast<float>(view.width), 0,
                                             static_cast<float>(view.height), -1, 1),
                         view);

  // Button tints, faded over the button's fade time in real seconds.
  RefreshLists(world);
  std::unordered_map<const engine::Graphic*, Color> tintOf;
  std::unordered_map<const engine::Button*, Color> tints;
  tintsMoving_ = false;
  for (engine::Button* b : buttons_) {
    engine::GameObject* obj = b->gameObject();
    engine::Graphic* target =
        b->targetGraphic ? b->targetGraphic.get() : obj->GetComponent<engine::Graphic>();
    if (!target) continue;
    const Color goal = b->TintColor();
    auto old = tints_.find(b);
    Color cur = goal;
    if (old != tints_.end() && b->colors.fadeDuration > 0)
      cur = Color::Lerp(old->second, goal, realDt / b->colors.fadeDuration);
    // The fade ends where a step no longer shows, so an idle window stops redrawing.
    if (std::max({std::abs(cur.r - goal.r), std::abs(cur.g - goal.g), std::abs(cur.b - goal.b),
                  std::abs(cur.a - goal.a)}) < 1.0f / 512)
      cur = goal;
    else
      tintsMoving_ = true;
    tints[b] = cur;
    tintOf[target] = cur;
  }
  tints_.swap(tints);

  for (engine::Graphic* g : graphics) {
    if (!g->rectTransform()) continue;
    Color c = g->EffectiveColor();
    if (auto t = tintOf.find(g); t != tintOf.end()) c = Mul(c, t->second);
    if (c.a <= 0.002f) continue;
    ++stats_.graphics;
    Item it;
    it.kind = Item::Kind::Canvas;
    it.renderer = g;
    it.transparent = true;
    recording_.Split();
    it.firstRun = recording_.runs.size();
    if (auto* img = g->As<engine::Image>())
      EmitImage(*img, c);
    else if (auto* txt = g->As<engine::Text>())
      EmitText(*txt, c);
    it.runCount = recording_.runs.size() - it.firstRun;
    if (it.runCount == 0) continue;
    it.tint = c;
    items_.push_back(it);
  }
}

void Renderer::EmitImage(const engine::Image& image, Color c) {
  Rect r = image.rectTransform()->WorldRect();
  if (r.width <= 0 || r.height <= 0) return;
  const engine::Sprite* sp = image.sprite.get();
  recording_.SetTexture(sp ? textures_.Get(sp->texture).id : textures_.White().id);
  if (sp && image.preserveAspect && sp->width > 0 && sp->height > 0) {
    const float aspect = static_cast<float>(sp->width) / static_cast<float>(sp->height);
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) / 2, r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) / 2, r.height = h;
    }
  }
  // With edge smoothing, a quad that reaches the image's outline is drawn half a pixel past
  // it (its picture stretched to match), and the shader keeps of each pixel the share the
  // outline covers: the straight sides of panels and bars come out as smooth as the scene's.
  // Inside the outline (the seams of a sliced image) nothing changes.
  Rect outline = r;
  auto put = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    if (smoothUi_) {
      const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
      if (x0 <= outline.x) x0 -= 0.5f, u0 -= 0.5f * du;
      if (x1 >= outline.x + outline.width) x1 += 0.5f, u1 += 0.5f * du;
      if (y0 <= outline.y) y0 -= 0.5f, v0 -= 0.5f * dv;
      if (y1 >= outline.y + outline.height) y1 += 0.5f, v1 += 0.5f * dv;
      recording_.Quad(MakeVertex({x0, y0, 0}, {u0, v0}, c, outline),
                      MakeVertex({x1, y0, 0}, {u1, v0}, c, outline),
                      MakeVertex({x1, y1, 0}, {u1, v1}, c, outline),
                      MakeVertex({x0, y1, 0}, {u0, v1}, c, outline));
      return;
    }
    recording_.Quad(MakeVertex({x0, y0, 0}, {u0, v0}, c), MakeVertex({x1, y0, 0}, {u1, v0}, c),
                    MakeVertex({x1, y1, 0}, {u1, v1}, c), MakeVertex({x0, y1, 0}, {u0, v1}, c));
  };
  if (image.type == engine::Image::Type::Filled) {
    if (image.fillMethod == engine::Image::FillMethod::Radial360) {
      const std::vector<Vec2> fan =
          RadialFillFan(image.fillAmount(), image.fillOrigin, image.fillClockwise);
      // Fan points are 0..1 across the rectangle; the first is the centre.
      auto vert = [&](Vec2 f) {
        return MakeVertex({r.x + f.x * r.width, r.y + f.y * r.height, 0}, f, c);
      };
      for (size_t i = 1; i + 1 < fan.size(); ++i)
        recording_.Triangle(vert(fan[0]), vert(fan[i]), vert(fan[i + 1]));
      return;
    }
    const Rect f = image.FilledRect(r);
    if (f.width <= 0 || f.height <= 0) return;
    outline = f;
    put(f.x, f.y, f.x + f.width, f.y + f.height, (f.x - r.x) / r.width, (f.y - r.y) / r.height,
        (f.x + f.width - r.x) / r.width, (f.y + f.height - r.y) / r.height);
    return;
  }
  if (image.type == engine::Image::Type::Sliced && sp && sp->width > 0 && sp->height > 0) {
    // Borders are sprite pixels; on the canvas they scale like the rest of the UI.
    engine::Canvas* canvas = image.rectTransform()->rootCanvas();
    const float scale = (canvas ? canvas->scaleFactor() : 1.0f) *
                        (sp->pixelsPerUnit > 0 ? 100.0f / sp->pixelsPerUnit : 1.0f);
    float bl = sp->border.left * scale, br = sp->border.right * scale;
    float bb = sp->border.bottom * scale, bt = sp->border.top * scale;
    // A rectangle too small for both borders shrinks them together.
    if (bl + br > r.width) {
      const float f = r.width / (bl + br);
      bl *= f, br *= f;
    }
    if (bb + bt > r.height) {
      const float f = r.height / (bb + bt);
      bb *= f, bt *= f;
    }
    const float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
    const float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
    const float us[4] = {0, sp->border.left / sp->width, 1 - sp->border.right / sp->width, 1};
    const float vs[4] = {0, sp->border.bottom / sp->height, 1 - sp->border.top / sp->height, 1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
          put(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]);
    return;
  }
  put(r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1);
}

void Renderer::EmitText(const engine::Text& text, Color c) {
  if (text.text.empty()) return;
  const TextSizing s = SizeText(text);
  if (s.pixelSize <= 0) return;
  const Texture& t = texts_.Get(text.text, s.pixelSize, text.bold, text.font, s.wrapWidth, frame_);
  if (!t.id) return;
  const Vec2 at =
      Anchored(s.rect, static_cast<float>(t.width), static_cast<float>(t.height), text.alignment);
  recording_.SetTexture(t.id);
  const float x1 = at.x + t.width, y1 = at.y + t.height;
  recording_.Quad(MakeVertex({at.x, at.y, 0}, {0, 0}, c), MakeVertex({x1, at.y, 0}, {1, 0}, c),
                  MakeVertex({x1, y1, 0}, {1, 1}, c), MakeVertex({at.x, y1, 0}, {0, 1}, c));
}

}  // namespace platform
