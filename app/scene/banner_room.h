#pragma once
#include "engine/core/component.h"

// Keeps the board clear of the banner strip: while a banner is up along the bottom edge, the
// camera on this object frames its view in the part of the screen above the strip (the
// scene's ground still shows beneath it). A banner that comes or goes while a knob is held
// is made room for once it is let go. On the main camera's object.
class BannerRoom : public engine::Component {
 protected:
  void LateUpdate() override;
};
