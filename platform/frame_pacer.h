#pragma once

namespace platform {

// The window's frame rate: one frame per display refresh, never more, even where the swap
// does not wait for the display (a virtual X server, many remote and software set-ups).
// Times are seconds on a steady clock. The browser build paces by its own animation frames
// and does without it.
class FramePacer {
 public:
  // A refresh rate the display does not report (0 or less) counts as 60 Hz.
  explicit FramePacer(double refreshHz = 0) { SetRefresh(refreshHz); }
  void SetRefresh(double refreshHz);
  double period() const { return period_; }

  // How long to wait after a frame that began at `start`, it being `now`, so that the
  // next frame begins one period after this one did; 0 when the frame took the period or
  // longer (a slow frame is not made up for by rushing the next ones).
  double WaitAfter(double start, double now) const;

 private:
  double period_ = 1.0 / 60.0;
};

}  // namespace platform
