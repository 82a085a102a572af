#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace app {

// Under the success screen's score: what it was made of ("3 ropes home + 120 speed bonus").
class ScoreBreakdown : public engine::Component {
 public:
  engine::Ptr<engine::Text> Text;

 protected:
  void Start() override;
};

// The fail card is as tall as what it shows: with the revive offer, the countdown ring and the
// revive and decline buttons below the progress; without it, the restart button right under
// the progress, with no gap where the ring would be.
class FailCardLayout : public engine::Component {
 public:
  engine::Ptr<engine::GameObject> Countdown;
  engine::Ptr<engine::RectTransform> Card;
  float TallHeight = 1080;
  float ShortHeight = 780;

 protected:
  void LateUpdate() override;

 private:
  int shown_ = -1;  // whether the ring showed when the card was last sized; -1 not yet
};

}  // namespace app
