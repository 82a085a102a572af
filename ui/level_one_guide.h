#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"

class Stage;

// Sits in the scene next to the screen manager: every board of level 1 gets the tutorial
// guide once play has started on it (a restart brings it back).
class LevelOneGuide : public engine::Component {
 protected:
  void LateUpdate() override;

 private:
  engine::Ptr<Stage> guided_;
};

// On the guide template's root: puts the fingers of both steps on the first rope of the
// board on screen and moves them. Step one taps the knob; step two slides from the knob to
// its socket, again and again.
class GuideFingers : public engine::Component {
 public:
  float tapSeconds = 0.9f;    // one tap of the first finger
  float slideSeconds = 1.6f;  // one slide of the second finger
  float lift = 0.25f;         // how far the finger's tip sits from the point it shows

  engine::Vec3 knob() const { return knob_; }
  engine::Vec3 socket() const { return socket_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Place(float t);
  engine::Vec3 knob_{0, -3.6f, 0};
  engine::Vec3 socket_{0, 4, 0};
  float clock_ = 0;
};
