#pragma once
#include "engine/math/color.h"

namespace engine {
class Transform;
}  // namespace engine
class RopeSocket;

namespace board {

// The socket's four jaws and the animator that moves them: closed, they lie as a broken ring
// inside the socket's base; "Show" spreads them out past the base (with a little twist and
// overshoot) so they stand round a knob held over the socket, then they breathe gently while
// it stays; "Close" folds them back from wherever they are. Fills in the socket's
// `SnapVisuals` and `SnapAnim`. `knobRadius` sets the size, `color` the first tint.
void BuildSocketSnaps(RopeSocket* socket, engine::Transform* at, float knobRadius,
                      engine::Color color);

}  // namespace board
