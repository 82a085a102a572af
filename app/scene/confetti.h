#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
class ParticleSystem;
}

namespace app {

// The success burst in the skin's colours: the skin colours the burst on the effect's root
// (SkinInfo.Apply), and at start each of the other bursts takes a shade of that colour; then
// all of them play (they are built not playing, so none starts in a colour not its own).
class ConfettiShades : public engine::Component {
 public:
  struct Shade {
    engine::Ptr<engine::ParticleSystem> system;
    float hueShift = 0;     // degrees round the colour wheel: a neighbour of the skin's hue
    float towardWhite = 0;  // 0 the skin's colour, 1 white
    float darker = 0;       // 0 as bright, 1 black
    engine::Color accent{0, 0, 0, 0};  // a fixed colour instead, when its alpha is above 0
  };
  engine::Ptr<engine::ParticleSystem> Source;  // the root's burst, coloured by the skin
  std::vector<Shade> Shades;

  // The shade of `base`: turned round the colour wheel, lightened toward white, then
  // darkened, its alpha kept.
  static engine::Color ShadeOf(engine::Color base, float hueShift, float towardWhite, float darker);

 protected:
  void Start() override;
};

}  // namespace app
