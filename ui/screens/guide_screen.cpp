#include "ui/screens/guide_screen.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/ui/image.h"
#include "game/game_play.h"

namespace {
engine::GameObject* ChildNamed(engine::GameObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  for (engine::Transform* t : parent->transform()->children())
    if (t->gameObject()->name() == name) return t->gameObject();
  return nullptr;
}
}  // namespace

engine::GameObject* GuideScreen::Step(int index) const {
  if (index != 0 && index != 1) return nullptr;
  return ChildNamed(Guide, index == 0 ? "Step1" : "Step2");
}

engine::GameObject* GuideScreen::Finger(int index) const {
  if (index != 0 && index != 1) return nullptr;
  return ChildNamed(Step(index), "finger");
}

void GuideScreen::SetShown(engine::GameObject* o, bool shown) const {
  if (o) o->SetActive(shown);
}

void GuideScreen::Start() {
  Guide = engine::Instantiate(GuidePrefab);
  if (engine::GameObject* g = Guide) {
    g->transform()->SetPosition({0, 0, 0});
    g->transform()->SetRotation(engine::Quat::Identity());
  }
  SetShown(Step(0), true);
  SetShown(Step(1), false);
  if (IsEnterGame) SetShown(Finger(0), false);
}

void GuideScreen::OnPointerDown(const engine::PointerEventData& e) {
  if (GamePlay* g = GamePlay::Instance) g->OnPointerDown(e);
  if (m_step == 0 || m_step == 1) SetShown(Finger(m_step), false);
  pressed_ = true;
}

void GuideScreen::OnPointerUp(const engine::PointerEventData& e) {
  if (GamePlay* g = GamePlay::Instance) g->OnPointerUp(e);
  if (m_step == 0 && pressed_) StartStep2();
}

void GuideScreen::SetInControl(bool b) {
  if (engine::Image* img = GetComponent<engine::Image>()) img->SetEnabled(b);
}

void GuideScreen::StartStep2() {
  m_step = 1;
  pressed_ = false;
  SetInControl(false);
  StartRoutine(FinishStep1());
}

engine::Routine GuideScreen::FinishStep1() {
  co_await engine::WaitSeconds{0.2f};
  SetShown(Step(0), false);
  SetShown(Step(1), true);
}

void GuideScreen::Update() {
  // Out of control the presses go to the board: grabbing a rope counts as the step's press
  // and letting it go as its release. The second step's finger comes back after a drop
  // that did not win. A rope let go by the pause is no release: the guide waits as it was.
  GamePlay* g = GamePlay::Instance;
  if (!g) return;
  const HeldRopeWatch::Change grip = held_.Look(*g);
  if (grip.released) {
    if (m_step == 0)
      StartStep2();
    else if (m_step == 1)
      SetShown(Finger(1), true);
  }
  if (grip.picked) SetShown(Finger(m_step), false);
}

void GuideScreen::OnDestroy() {
  UISingletonScreen<GuideScreen>::OnDestroy();
  if (engine::GameObject* g = Guide) world().Destroy(g);
  IsDestroyed = true;
}
