/*
 * Folds the canvas groups on an object and its ancestors into one answer; the queries share one
 * upward walk and differ in what they read from each group.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine {

namespace {
// Visits the enabled groups from `obj` upwards until one ignores its parents; stops early
// when visit returns false.
template <class F>
void ForEachGroup(const GameObject* obj, F visit) {
  for (const GameObject* o = obj; o; o = o->parentObject()) {
    bool stop = false;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!visit(*g)) return;
      // Stopping waits until the whole object is done, so other groups beside this one still
      // count.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* obj) {
  float a = 1;
  ForEachGroup(obj, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsPointer(const GameObject* obj) {
  bool ok = true;
  ForEachGroup(obj, [&](const CanvasGroup& g) {
    // Returning the result ends the walk at the first refusal; otherwise a group further up could
    // overwrite it with true.
    ok = g.interactable && g.blocksRaycasts;
    return ok;
  });
  return ok;
}

bool CanvasGroup::AllowsInteraction(const GameObject* obj) {
  bool ok = true;
  ForEachGroup(obj, [&](const CanvasGroup& g) {
    ok = g.interactable;
    return ok;
  });
  return ok;
}

}  // namespace engine
