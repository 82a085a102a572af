#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"

namespace engine {
class SpriteRenderer;
}
class Stage;

// Sits in the scene next to the screen manager: every board of level 1 gets the tutorial
// guide once play has started on it (a restart brings it back).
class LevelOneGuide : public engine::Component {
 protected:
  void LateUpdate() override;

 private:
  engine::Ptr<Stage> guided_;
};

// On the guide template's root: shows the first rope's way home. Both steps' fingers start on
// the knob, press it and slide along the board's solution drag (round the pin, into the
// socket) while a trail of dots lights up behind them, again and again; step one's ring marks
// the knob, step two's the socket. Without a solution the way is straight to the socket.
class GuideFingers : public engine::Component {
 public:
  float tapSeconds = 0.6f;   // the press on the knob before each slide
  float slideSpeed = 2.6f;   // units per second along the way
  float holdSeconds = 0.7f;  // resting on the socket before the next round
  float lift = 0.25f;        // how far the finger's tip sits from the point it shows
  float dotSpacing = 0.3f;   // between the trail's dots

  engine::Vec3 knob() const { return knob_; }
  engine::Vec3 socket() const { return socket_; }
  const std::vector<engine::Vec2>& route() const { return route_; }
  // Where the finger's tip shows `t` seconds into its round (the finger sits `lift` off it).
  engine::Vec2 TipAt(float t) const;
  // How far along the way the finger has come `t` seconds into its round.
  float TravelledAt(float t) const;
  float RouteLength() const { return length_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Place(float t);
  engine::Vec2 PointAt(float distance) const;
  engine::Vec3 knob_{0, -3.6f, 0};
  engine::Vec3 socket_{0, 4, 0};
  std::vector<engine::Vec2> route_;
  float length_ = 0;
  std::vector<engine::Ptr<engine::SpriteRenderer>> dots_;
  std::vector<float> dotAt_;  // each dot's distance along the way
  float clock_ = 0;
};
