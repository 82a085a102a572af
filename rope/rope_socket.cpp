/*
 * Plays the socket's open and close animations only when m_isShow changes, so a caller may repeat
 * the same request every frame without restarting the animation.
 */
#include "rope/rope_socket.h"

#include "engine/gfx/sprite_renderer.h"
#include "engine/ui/animator.h"

void RopeSocket::Start() {
  // Begin closed without animating.
  if (SnapAnim) SnapAnim->Play(kClose, 0, 1);
  m_isShow = false;
}

void RopeSocket::ShowSnapAnim() {
  if (m_isShow) return;
  if (SnapAnim) SnapAnim->Play(kShow);
  m_isShow = true;
}

void RopeSocket::CloseSnapAnim() {
  if (!m_isShow) return;
  m_isShow = false;
  if (SnapAnim) SnapAnim->Play(kClose);
}

void RopeSocket::SetColor(engine::Color color) {
  for (auto& s : SnapVisuals)
    if (s) s->color = color.WithAlpha(s->color.a);
}
