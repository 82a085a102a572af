/*
 * Fits a fixed-aspect view into the framebuffer and converts points between the window and that
 * view. FitAspect gives the rectangle that the other two take as `view`; they undo each other for
 * points inside it, as long as both get the same sizes and rectangle.
 */
#include "platform/view_fit.h"

#include <algorithm>
#include <cmath>

namespace platform {

PixelRect FitAspect(int w, int h, int aspectW, int aspectH) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  PixelRect r;
  // Compare w/h with aspectW/aspectH without rounding: wider windows get side bars.
  if (static_cast<long long>(w) * aspectH > static_cast<long long>(h) * aspectW) {
    // 1920 x 1080 at 9:16 compares 30720 with 9720 and lands here: height 1080, width 607.5
    // rounded to 608, x = 656.
    r.height = h;
    r.width =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(h) * aspectW / aspectH)));
  } else {
    r.width = w;
    r.height =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(w) * aspectH / aspectW)));
  }
  // An odd remainder puts the extra pixel in the right or top bar.
  r.x = (w - r.width) / 2;
  r.y = (h - r.height) / 2;
  return r;
}

std::optional<engine::Vec2> WindowToView(engine::Vec2 windowPoint, engine::Vec2 windowSize,
                                         engine::Vec2 framebufferSize, PixelRect view, bool clamp) {
  if (windowSize.x <= 0 || windowSize.y <= 0) return std::nullopt;
  float sx = framebufferSize.x / windowSize.x;
  float sy = framebufferSize.y / windowSize.y;
  // Framebuffer pixels, flipped so y grows upwards.
  float fx = windowPoint.x * sx;
  float fy = framebufferSize.y - windowPoint.y * sy;
  engine::Vec2 p{fx - static_cast<float>(view.x), fy - static_cast<float>(view.y)};
  // Both edges count as inside, so a result may equal view.width or view.height, one past the last
  // pixel's index.
  bool inside = p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(view.width) &&
                p.y <= static_cast<float>(view.height);
  if (inside) return p;
  if (!clamp) return std::nullopt;
  p.x = std::clamp(p.x, 0.0f, static_cast<float>(view.width));
  p.y = std::clamp(p.y, 0.0f, static_cast<float>(view.height));
  return p;
}

engine::Vec2 ViewToWindow(engine::Vec2 viewPoint, engine::Vec2 windowSize,
                          engine::Vec2 framebufferSize, PixelRect view) {
  // Guards the divisions below; a framebuffer without area gives a default point.
  if (framebufferSize.x <= 0 || framebufferSize.y <= 0) return {};
  const float fx = viewPoint.x + static_cast<float>(view.x);
  const float fy = viewPoint.y + static_cast<float>(view.y);
  return {fx * windowSize.x / framebufferSize.x,
          (framebufferSize.y - fy) * windowSize.y / framebufferSize.y};
}

}  // namespace platform
