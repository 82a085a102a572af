/*
 * Builds the UI objects screens are made of, layering small helpers. Panel and Stretch create an
 * object with its RectTransform, Fill, Card, Label and Icon put a picture or text on it, and the
 * button makers end with Bind, which adds the Button. A null parent makes a root object. Labels
 * and icons let touches through, so a press on a button's caption or icon lands on the face behind
 * it.
 */
#include "app/scene/ui_kit.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/gfx/sprite.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace app::ui_kit {

using engine::GameObject;
using engine::Vec2;

GameObject* Panel(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* o = GameObject::Create(name, parent ? parent->transform() : nullptr);
  auto* rt = o->AddComponent<engine::RectTransform>();
  // Both anchors are the same point, so the size delta is the rectangle's full size and does not
  // vary with the parent's.
  rt->SetAnchors(anchor, anchor);
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return o;
}

GameObject* Stretch(const char* name, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent ? parent->transform() : nullptr);
  auto* rt = o->AddComponent<engine::RectTransform>();
  // The anchors sit on opposite corners of the parent, so a size delta of zero makes the rectangle
  // match it and follow its changes of size.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  return o;
}

engine::Image* Fill(GameObject* o, engine::Color c, bool takesPointer) {
  auto* img = o->AddComponent<engine::Image>();
  img->color = c;
  img->raycastTarget = takesPointer;
  return img;
}

engine::Text* Label(GameObject* parent, const char* name, Vec2 anchor, Vec2 pos,
                    const std::string& text, int fontSize, engine::Color color, float width) {
  // The box is one and a half times the font size high: size 40 gets 60 units.
  GameObject* o = Panel(name, parent, anchor, pos, {width, fontSize * 1.5f});
  auto* t = o->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->bold = fontSize >= 60;
  t->alignment = engine::TextAnchor::MiddleCenter;
  // Text must not catch touches, or a caption would take the press meant for the button under it.
  t->raycastTarget = false;
  return t;
}

engine::Image* Icon(GameObject* parent, const char* name, const std::string& sprite, Vec2 anchor,
                    Vec2 pos, Vec2 size, engine::Color tint) {
  GameObject* o = Panel(name, parent, anchor, pos, size);
  engine::Image* img = Fill(o, tint, false);
  img->sprite = engine::Resources::Load<engine::Sprite>(sprite);
  img->preserveAspect = true;
  return img;
}

namespace {
// Adds the Button even when onClick is empty, but registers no listener then, because calling an
// empty std::function throws.
void Bind(GameObject* o, std::function<void()> onClick) {
  auto* b = o->AddComponent<engine::Button>();
  if (onClick) b->onClick.AddListener(std::move(onClick));
}
}  // namespace

GameObject* ButtonAt(GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
                     engine::Color c, std::function<void()> onClick) {
  GameObject* o = Panel(name, parent, anchor, pos, size);
  Card(o, c);  // rounded corners from a sliced picture; a plain block without it
  Bind(o, std::move(onClick));
  return o;
}

engine::Image* Card(GameObject* o, engine::Color c, bool takesPointer) {
  engine::Image* face = Fill(o, c, takesPointer);
  // Slicing stretches the middle of the picture and leaves the corners their size, so one sprite
  // serves cards of different shapes.
  if (auto round = engine::Resources::Load<engine::Sprite>("UI/rounded")) {
    face->sprite = round;
    face->type = engine::Image::Type::Sliced;
  }
  return face;
}

GameObject* IconButton(GameObject* parent, const char* name, const std::string& icon,
                       const std::string& caption, Vec2 anchor, Vec2 pos, Vec2 size,
                       engine::Color c, std::function<void()> onClick) {
  GameObject* o = ButtonAt(parent, name, anchor, pos, size, c, std::move(onClick));
  // The icon is sized from the shorter side. A 400 x 120 button gets a 72 unit icon centred 66
  // units from its left edge, and a caption moved 32.4 units right of the middle, in size 45 and
  // 299.2 units wide.
  const float side = std::min(size.x, size.y) * 0.6f;
  if (caption.empty()) {
    Icon(o, "Icon", icon, {0.5f, 0.5f}, {0, 0}, {side, side});
  } else {
    Icon(o, "Icon", icon, {0, 0.5f}, {size.y * 0.55f, 0}, {side, side});
    Label(o, "Caption", {0.5f, 0.5f}, {side * 0.45f, 0}, caption, static_cast<int>(size.y * 0.38f),
          kText, size.x - side * 1.4f);
  }
  return o;
}

GameObject* PictureButton(GameObject* parent, const char* name, const std::string& sprite,
                          Vec2 anchor, Vec2 pos, Vec2 size, engine::Color tint,
                          std::function<void()> onClick) {
  GameObject* o = Panel(name, parent, anchor, pos, size);
  engine::Image* face = Fill(o, tint);
  face->sprite = engine::Resources::Load<engine::Sprite>(sprite);
  face->preserveAspect = true;
  Bind(o, std::move(onClick));
  return o;
}

GameObject* PopupRoot(const char* name, float dim) {
  // With no parent, this is a root of its own; `dim` is the alpha of the black laid over it.
  GameObject* o = Stretch(name, nullptr);
  Fill(o, {0, 0, 0, dim});
  return o;
}

}  // namespace app::ui_kit
