#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

// Where a rope's knob is dropped. Opens ("Show") while the knob is near and closes
// ("Close") when it leaves or the rope is finished, tinted with the rope's state.
class RopeSocket : public engine::Component {
 public:
  static constexpr const char* kShow = "Show";
  static constexpr const char* kClose = "Close";

  engine::Ptr<engine::Animator> SnapAnim;
  std::vector<engine::Ptr<engine::SpriteRenderer>> SnapVisuals;

  void ShowSnapAnim();
  void CloseSnapAnim();
  // Tints every snap sprite, keeping each sprite's own alpha.
  void SetColor(engine::Color color);
  bool IsShow() const { return m_isShow; }

 protected:
  void Start() override;

 private:
  bool m_isShow = false;
};
