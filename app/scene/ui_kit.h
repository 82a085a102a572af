#pragma once
// Building blocks of the screen templates: rectangles, colour blocks, labels, buttons and
// icons on the 1080 x 1920 canvas, in one palette so every screen looks alike.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Button;
}  // namespace engine

namespace app::ui_kit {

// The palette.
inline const engine::Color kPanel{0.12f, 0.13f, 0.17f, 0.95f};
inline const engine::Color kPanelLight{0.2f, 0.22f, 0.29f, 1};
inline const engine::Color kGo{0.29f, 0.78f, 0.45f, 1};
inline const engine::Color kAlt{0.95f, 0.66f, 0.2f, 1};
inline const engine::Color kDanger{0.91f, 0.33f, 0.33f, 1};
inline const engine::Color kMuted{0.55f, 0.58f, 0.66f, 1};
inline const engine::Color kText{1, 1, 1, 1};
inline const engine::Color kGold{1, 0.83f, 0.24f, 1};
inline const engine::Color kBlue{0.26f, 0.55f, 0.95f, 1};

// A UI rectangle under `parent`, anchored at `anchor` (fractions of the parent), its centre
// `pos` canvas units from there.
engine::GameObject* Panel(const char* name, engine::GameObject* parent, engine::Vec2 anchor,
                          engine::Vec2 pos, engine::Vec2 size);
// A rectangle covering the whole parent.
engine::GameObject* Stretch(const char* name, engine::GameObject* parent);
// A colour block on the object; takesPointer makes it catch touches.
engine::Image* Fill(engine::GameObject* o, engine::Color c, bool takesPointer = true);
// A centred label `width` units wide.
engine::Text* Label(engine::GameObject* parent, const char* name, engine::Vec2 anchor,
                    engine::Vec2 pos, const std::string& text, int fontSize,
                    engine::Color color = kText, float width = 800);
// A picture from the assets ("UI/Icons/reset"); a plain block when the file is missing.
engine::Image* Icon(engine::GameObject* parent, const char* name, const std::string& sprite,
                    engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                    engine::Color tint = kText);
// A coloured button; `onClick` runs when it is pressed.
engine::GameObject* ButtonAt(engine::GameObject* parent, const char* name, engine::Vec2 anchor,
                             engine::Vec2 pos, engine::Vec2 size, engine::Color c,
                             std::function<void()> onClick = {});
// A button with a rounded picture as its face (the sprite at `sprite`), and an optional
// caption on it.
engine::GameObject* PictureButton(engine::GameObject* parent, const char* name,
                                  const std::string& sprite, engine::Vec2 anchor, engine::Vec2 pos,
                                  engine::Vec2 size, engine::Color tint,
                                  std::function<void()> onClick = {});
// A rounded card (a sliced picture in the colour); touches stop on it.
engine::Image* Card(engine::GameObject* o, engine::Color c, bool takesPointer = true);
// A coloured rounded button with an icon on its face, left of an optional caption.
engine::GameObject* IconButton(engine::GameObject* parent, const char* name,
                               const std::string& icon, const std::string& caption,
                               engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                               engine::Color c, std::function<void()> onClick = {});
// A popup's root: a dimmed full-screen backdrop that keeps touches off the board.
engine::GameObject* PopupRoot(const char* name, float dim = 0.6f);

}  // namespace app::ui_kit
