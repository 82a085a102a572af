#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePacer, WaitsOutTheRestOfTheDisplaysRefresh) {
  struct Case {
    double hz, start, now, wait;
  } cases[] = {
      {60, 10.0, 10.004, 1.0 / 60 - 0.004},  // a swap that did not wait for the display
      {144, 0, 0.001, 1.0 / 144 - 0.001},
      {0, 0, 0, 1.0 / 60},  // a display that tells no rate runs at 60
      {1, 0, 0, 1.0 / 60},  // nor is a driver's 1 Hz believed
      {60, 0, 0.020, 0},    // a slow frame is followed at once, not made up for
      {60, 0, 1.0 / 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz, frame from " << c.start << " to " << c.now);
    EXPECT_NEAR(platform::FramePacer(c.hz).WaitAfter(c.start, c.now), c.wait, 1e-9);
  }
}

}  // namespace
