#pragma once
#include <optional>

#include "engine/math/vec.h"

namespace platform {

// A rectangle of framebuffer pixels, origin bottom-left (as OpenGL counts).
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The largest rectangle of aspect aspectW:aspectH centred in a w x h framebuffer; the rest
// is letter-box bars. Never smaller than 1 x 1.
PixelRect FitAspect(int w, int h, int aspectW = 9, int aspectH = 16);

// Maps a window point as SDL reports it (window units, origin top-left) to the game's
// screen pixels (inside the view, origin bottom-left). The window may be smaller than its
// framebuffer on high-density screens. Points in the bars give nothing unless `clamp`,
// which pulls them onto the view's edge (a drag that strays into a bar keeps going).
std::optional<engine::Vec2> WindowToView(engine::Vec2 windowPoint, engine::Vec2 windowSize,
                                         engine::Vec2 framebufferSize, PixelRect view, bool clamp);

// The other way: a point of the game's screen pixels to the window point that reaches it
// (for tools that drive the window with a synthetic mouse).
engine::Vec2 ViewToWindow(engine::Vec2 viewPoint, engine::Vec2 windowSize,
                          engine::Vec2 framebufferSize, PixelRect view);

}  // namespace platform
