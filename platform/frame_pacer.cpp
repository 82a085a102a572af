#include "platform/frame_pacer.h"

#include <algorithm>

namespace platform {

void FramePacer::SetRefresh(double refreshHz) {
  // Anything under 20 Hz is a driver's guess, not a display.
  period_ = refreshHz >= 20 ? 1.0 / refreshHz : 1.0 / 60.0;
}

double FramePacer::WaitAfter(double start, double now) const {
  return std::max(0.0, start + period_ - now);
}

}  // namespace platform
