/*
 * Helpers for opacity, device checks and walking an object tree. Fades are routines that step a
 * canvas group's alpha frame by frame, while the SetOpacity functions change a colour's alpha at
 * once.
 */
#include "framework/cutils.h"

#include <cctype>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace GGame {

namespace {

// Serves both FadeIn and FadeOut; the direction comes only from the group's starting alpha and the
// target.
engine::Routine Fade(engine::Ptr<engine::CanvasGroup> group, float alpha, float duration) {
  if (!group) co_return;
  float start = group->alpha;
  float elapsed = 0;
  while (elapsed < duration) {
    // Time is added before the first write, so the first step already moves: from 0 to 1 over 0.5
    // s with a delta of 0.1, it sets 0.2.
    elapsed += engine::World::Current().time().deltaTime;
    // The group may have gone while the routine was waiting, so it is tested again before each
    // write.
    if (!group) co_return;
    group->alpha = start + (alpha - start) * engine::Clamp01(elapsed / duration);
    co_await engine::WaitEndOfFrame{};
  }
  // Sets the exact target, and is the only write when duration is zero or negative, since the loop
  // is then skipped.
  if (group) group->alpha = alpha;
}

}  // namespace

engine::Routine CUtils::FadeIn(engine::Ptr<engine::CanvasGroup> group, float alpha,
                               float duration) {
  return Fade(group, alpha, duration);
}

engine::Routine CUtils::FadeOut(engine::Ptr<engine::CanvasGroup> group, float alpha,
                                float duration) {
  return Fade(group, alpha, duration);
}

void CUtils::SetOpacity(engine::SpriteRenderer* renderer, float a) {
  renderer->color = renderer->color.WithAlpha(a);
}

void CUtils::SetOpacity(engine::Image* image, float a) {
  image->color = image->color.WithAlpha(a);
}

void CUtils::SetSpriteOpacityWithChildren(engine::GameObject* obj, float a) {
  if (!obj) return;
  if (auto* r = obj->GetComponent<engine::SpriteRenderer>()) SetOpacity(r, a);
  // Reaches direct children only; deeper descendants keep their opacity.
  for (engine::Transform* c : obj->transform()->children())
    if (auto* r = c->GetComponent<engine::SpriteRenderer>()) SetOpacity(r, a);
}

bool CUtils::IsIpad() {
  std::string model = engine::World::Current().device().model;
  // The casts to unsigned char matter: isspace and tolower are undefined for negative char values.
  size_t b = 0, e = model.size();
  while (b < e && std::isspace(static_cast<unsigned char>(model[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(model[e - 1]))) --e;
  std::string trimmed = model.substr(b, e - b);
  for (char& c : trimmed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return trimmed.starts_with("ipad");
}

std::vector<engine::GameObject*> CUtils::GetAllGameObjects(engine::GameObject* root) {
  std::vector<engine::GameObject*> out;
  if (!root) return out;
  std::vector<engine::GameObject*> stack{root};
  // An explicit stack replaces recursion. Each parent precedes its descendants, but the last child
  // is popped first: a root with children A and B yields root, B, A.
  while (!stack.empty()) {
    engine::GameObject* o = stack.back();
    stack.pop_back();
    out.push_back(o);
    for (int i = 0; i < o->transform()->childCount(); ++i)
      stack.push_back(o->transform()->GetChild(i)->gameObject());
  }
  return out;
}

}  // namespace GGame
