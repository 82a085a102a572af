/*
 * Checks that sound requests are adjusted and queued, and that key presses wait for the world's
 * next step. Audio calls place requests in a queue that DrainRequests hands over and empties, so
 * tests read the result without playing sound. Volume belongs to the current world, and a queued
 * key is down for one frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

using namespace engine;

namespace {

TEST(AudioTest, MasterVolumeIsClampedAndScalesOneShots) {
  World world;
  EXPECT_EQ(Audio::MasterVolume(), 1.0f);
  struct Case {
    float set, stored;
  };
  // NaN has to become a real 0, since a NaN would fail the equality check even against itself.
  for (Case c : {Case{0.5f, 0.5f}, Case{-1, 0}, Case{3, 1}, Case{NAN, 0}}) {
    Audio::SetMasterVolume(c.set);
    EXPECT_EQ(Audio::MasterVolume(), c.stored) << c.set;
  }

  Audio::SetMasterVolume(0.5f);
  Audio::PlayOneShot("click");
  Audio::PlayOneShot("coin", 0.5f);
  // Volume is worked out when a sound is queued: the earlier two keep 1 * 0.5 and 0.5 * 0.5, and
  // at zero nothing is queued.
  Audio::SetMasterVolume(0);
  Audio::PlayOneShot("muted");
  auto got = Audio::DrainRequests();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].name, "click");
  EXPECT_EQ(got[0].volume, 0.5f);
  EXPECT_EQ(got[1].name, "coin");
  EXPECT_EQ(got[1].volume, 0.25f);
  EXPECT_EQ(got[1].pitch, 1.0f);
  EXPECT_TRUE(Audio::DrainRequests().empty());
}

TEST(AudioTest, PitchIsKeptWithinTwoOctavesEitherWay) {
  World world;
  struct Case {
    float asked, queued;
  };
  // The limits are 2^-2 and 2^2; NaN falls back to normal pitch.
  for (Case c : {Case{1.5f, 1.5f}, Case{0.1f, 0.25f}, Case{9, 4}, Case{NAN, 1}, Case{-2, 0.25f}}) {
    Audio::PlayOneShot("wind", 1, c.asked);
    auto got = Audio::DrainRequests();
    ASSERT_EQ(got.size(), 1u) << c.asked;
    EXPECT_EQ(got[0].pitch, c.queued) << c.asked;
  }
}

TEST(AudioTest, UndrainedRequestsKeepOnlyTheNewest) {
  World world;
  // Ten more than fit are queued, so s0 to s9 are dropped from the front.
  for (size_t i = 0; i < AudioState::kMaxPending + 10; ++i)
    Audio::PlayOneShot("s" + std::to_string(i));
  auto got = Audio::DrainRequests();
  ASSERT_EQ(got.size(), AudioState::kMaxPending);
  EXPECT_EQ(got.front().name, "s10");
  EXPECT_EQ(got.back().name, "s" + std::to_string(AudioState::kMaxPending + 9));
}

TEST(AudioTest, EachWorldHasItsOwnVolume) {
  World first;
  Audio::SetMasterVolume(0);
  {
    World second;
    // A new world starts at 1 and leaves the outer world's 0 untouched.
    EXPECT_EQ(Audio::MasterVolume(), 1.0f);
  }
  EXPECT_EQ(Audio::MasterVolume(), 0.0f);
}

TEST(InputTest, QueuedKeysAreDownForTheDeliveringFrameOnly) {
  World world;
  Input::QueueKey(Key::Escape);
  EXPECT_FALSE(Input::KeyDown(Key::Escape)) << "not before the input phase";
  world.Step(1 / 60.f);
  EXPECT_TRUE(Input::KeyDown(Key::Escape));
  EXPECT_FALSE(Input::KeyDown(Key::Space));
  world.Step(1 / 60.f);
  EXPECT_FALSE(Input::KeyDown(Key::Escape));
}

}  // namespace
