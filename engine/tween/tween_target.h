#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

// The key that Kill and Complete look tweens up by. Scene objects and components are keyed
// by their Object base, so any pointer type to them finds the same tweens.
template <class T>
const void* TweenKey(const T* p) {
  if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<const Object*>(p);
  else
    return static_cast<const void*>(p);
}

// What a tween animates: its key, and a way to tell whether it still exists. A tween whose
// target is gone stops without touching it and without its completion handler.
class TweenTarget {
 public:
  TweenTarget() = default;
  // Scene objects and components: watched through their life token.
  template <class T>
  requires std::is_base_of_v<Object, T> TweenTarget(const T* o)
      : key_(TweenKey(o)), life_(o ? o->life() : nullptr), checked_(o) {}
  // Shared objects (materials, meshes): watched through a weak reference.
  template <class T>
  TweenTarget(const std::shared_ptr<T>& p) : key_(p.get()), weak_(p), checked_(p != nullptr) {}
  // Other objects: watched through weak_from_this when they offer it, else not at all
  // (the caller keeps them alive while the tween runs).
  template <class T>
  requires(!std::is_base_of_v<Object, T>) TweenTarget(T* p) : key_(p) {
    if constexpr (requires { p->weak_from_this(); }) {
      if (p) {
        weak_ = p->weak_from_this();
        checked_ = !weak_.expired();
      }
    }
  }
  // A plain key for tweens of no particular object.
  static TweenTarget Key(const void* key) {
    TweenTarget t;
    t.key_ = key;
    return t;
  }

  const void* key() const { return key_; }
  bool alive() const {
    if (!checked_) return true;
    if (life_) return life_->alive;
    return !weak_.expired();
  }

 private:
  const void* key_ = nullptr;
  std::shared_ptr<LifeToken> life_;
  std::weak_ptr<const void> weak_;
  bool checked_ = false;
};

}  // namespace engine
