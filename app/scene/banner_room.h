#pragma once
#include "engine/core/component.h"

// Keeps the board clear of the banner strip: while a banner is up along the bottom edge, the
// camera on this object frames its view in the part of the screen above the strip (the
// scene's ground still shows beneath it). On the main camera's object.
class BannerRoom : public engine::Component {
 protected:
  void LateUpdate() override;
};
