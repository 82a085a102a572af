/*
 * Plays the panel's animator states and updates the caller's two flags, which change even when the
 * animator is null.
 */
#include "ui/screens/setting_panel.h"

#include "engine/ui/animator.h"

namespace setting_panel {

void Close(engine::Animator* anim, bool& close, bool& animing) {
  if (anim) anim->Play(kClose, 0, 1);
  close = true;
  animing = false;
}

void Click(engine::Animator* anim, bool& close, bool& animing) {
  if (animing) return;
  if (close) {
    if (anim) anim->Play(kOpen);
    close = false;
  } else {
    if (anim) anim->Play(kClose);
    close = true;
  }
  animing = true;
}

}  // namespace setting_panel
