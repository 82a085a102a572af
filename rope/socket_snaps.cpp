#include "rope/socket_snaps.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/mathf.h"
#include "engine/resources/resources.h"
#include "engine/tween/ease.h"
#include "engine/ui/animator.h"
#include "rope/rope_socket.h"

namespace board {

namespace {

using engine::Vec3;

constexpr int kJaws = 4;
constexpr float kOpenSeconds = 0.2f;
constexpr float kBreathSeconds = 1.4f;  // one slow in-and-out while the socket stays open
// The state the socket idles in once "Show" has played out; only this file plays it.
constexpr const char* kOpen = "Open";

// The pose of the jaws for an openness (0 closed, 1 open, a little past 1 on the overshoot)
// and the breath while open (-1..1). Sizes are in knob radii.
struct Jaws {
  std::vector<engine::Transform*> pieces;
  std::vector<engine::SpriteRenderer*> sprites;
  float knobRadius = 1;
  float open = 0;   // where the last pose left them, so a state starts from there
  float from = 0;   // openness the running state started at
  float lastT = 2;  // the running state's last normalised time: a smaller one is a restart

  void Pose(float o, float breath) {
    open = o;
    // Closed: outer rim at 0.86 of the knob's radius, inside the base ring's 0.9. Open: pushed
    // out and grown so their inner rim clears a knob resting on the socket.
    const float scale = (0.86f + 0.26f * o) * knobRadius;
    const float push = (0.62f * o + 0.035f * breath) * knobRadius;
    const float twist = 18.0f * o;
    const float alpha = 0.55f + 0.4f * engine::Clamp01(o) + 0.05f * breath;
    for (size_t i = 0; i < pieces.size(); ++i) {
      const float a = 90.0f * static_cast<float>(i) + 45.0f + twist;
      const float r = a * engine::kDeg2Rad;
      pieces[i]->SetLocalPosition({std::cos(r) * push, std::sin(r) * push, 0.02f});
      pieces[i]->SetLocalEulerAngles({0, 0, a});
      pieces[i]->SetLocalScale({scale, scale, 1});
      sprites[i]->color.a = engine::Clamp01(alpha);
    }
  }
  // Notes where a state starts: the first apply of a play comes with a time not past the
  // one before it.
  void Track(float t) {
    if (t <= lastT) from = open;
    lastT = t;
  }
};

}  // namespace

void BuildSocketSnaps(RopeSocket* socket, engine::Transform* at, float knobRadius,
                      engine::Color color) {
  auto jaws = std::make_shared<Jaws>();
  jaws->knobRadius = knobRadius;
  const engine::SpriteRef picture = engine::Resources::Load<engine::Sprite>("FX/snap_jaw");
  // The picture's outer radius is one unit; the pose scales the piece to the knob.
  const engine::Vec2 size = picture ? picture->size() : engine::Vec2{0.5f, 0.6f};
  std::vector<engine::Ptr<engine::SpriteRenderer>> visuals;
  for (int i = 0; i < kJaws; ++i) {
    engine::GameObject* o = engine::GameObject::Create("Snap " + std::to_string(i), at);
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = picture;
    sr->size = size;
    sr->color = color.WithAlpha(0.55f);
    visuals.emplace_back(sr);
    jaws->pieces.push_back(o->transform());
    jaws->sprites.push_back(sr);
  }
  jaws->Pose(0, 0);
  socket->SnapVisuals = visuals;

  auto* anim = at->gameObject()->AddComponent<engine::Animator>();
  anim->AddState(RopeSocket::kShow, kOpenSeconds, [jaws](float t) {
    jaws->Track(t);
    jaws->Pose(jaws->from + (1 - jaws->from) * engine::Evaluate(engine::Ease::OutBack, t), 0);
  });
  anim->AddState(
      kOpen, kBreathSeconds,
      [jaws](float t) {
        jaws->lastT = 2;
        jaws->Pose(1, std::sin(t * 2 * engine::kPi));
      },
      true);
  anim->AddState(RopeSocket::kClose, kOpenSeconds, [jaws](float t) {
    jaws->Track(t);
    jaws->Pose(jaws->from * (1 - engine::Evaluate(engine::Ease::InOutQuad, t)), 0);
  });
  anim->defaultState = RopeSocket::kClose;
  engine::Animator* self = anim;
  anim->onStateEnd.AddListener([self](const std::string& state) {
    if (state == RopeSocket::kShow) self->Play(kOpen);
  });
  socket->SnapAnim = anim;
}

}  // namespace board
