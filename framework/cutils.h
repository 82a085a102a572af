#pragma once
#include <iterator>
#include <list>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class SpriteRenderer;
}  // namespace engine

namespace GGame {

// Small helpers for games: fades, opacity, device checks, object walks, and cyclic steps
// through a linked list.
class CUtils {
 public:
  // Routines (start them with StartRoutine) that ease the group's opacity from where it is
  // to `alpha` over `duration` seconds of game time, then set it exactly. The two behave
  // alike; the name says the caller's intent. A group destroyed meanwhile ends the fade.
  static engine::Routine FadeIn(engine::Ptr<engine::CanvasGroup> group, float alpha,
                                float duration);
  static engine::Routine FadeOut(engine::Ptr<engine::CanvasGroup> group, float alpha,
                                 float duration);

  // Keep the colour, set its alpha.
  static void SetOpacity(engine::SpriteRenderer* renderer, float a);
  static void SetOpacity(engine::Image* image, float a);
  // The object's own sprite renderer and those of its direct children, where present.
  static void SetSpriteOpacityWithChildren(engine::GameObject* obj, float a);

  // The device model, lower-cased and trimmed, starts with "ipad".
  static bool IsIpad();
  // The root's object and every descendant's, collected with a stack (children pushed by
  // index, so later children come first).
  static std::vector<engine::GameObject*> GetAllGameObjects(engine::GameObject* root);

  // The node after `node`, or the first node when `node` is the last.
  template <class List, class It>
  static It Next(List& list, It node) {
    It next = std::next(node);
    return next == list.end() ? list.begin() : next;
  }
  // The node before `node`, or the last node when `node` is the first.
  template <class List, class It>
  static It Previous(List& list, It node) {
    return node == list.begin() ? std::prev(list.end()) : std::prev(node);
  }
};

}  // namespace GGame
