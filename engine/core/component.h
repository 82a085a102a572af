#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

namespace detail {
// A bit of its own for each type components are tested against (the first 64 asked for).
int NewKindBit();
template <class T>
int KindBit() {
  static const int bit = NewKindBit();
  return bit;
}
}  // namespace detail

// Base of everything attached to a scene object. Hooks, in the order an object sees them:
// Awake (at creation or first activation), OnEnable, Start (once, before the first Update),
// Update, LateUpdate (each frame while enabled on an active object), OnDisable, OnDestroy.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return object_; }
  Transform* transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Whether this component is a T. The answer for each T is worked out once, the first
  // time it is asked, and kept: the per-frame passes ask it of every component.
  template <class T>
  bool Is() const {
    const int bit = detail::KindBit<T>();
    if (bit >= 64) return dynamic_cast<const T*>(this) != nullptr;
    const uint64_t m = uint64_t{1} << bit;
    if (!(kindsKnown_ & m)) {
      kindsKnown_ |= m;
      if (dynamic_cast<const T*>(this)) kinds_ |= m;
    }
    return (kinds_ & m) != 0;
  }
  // This component as a T, or null; a cast only when it is one.
  template <class T>
  T* As() {
    if (!Is<T>()) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(this);
    else
      return dynamic_cast<T*>(this);
  }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Runs the routine's first step now; it stops with this object's deactivation or
  // destruction, or through StopRoutine. A routine on an inactive object does not start.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  // Calls fn after `seconds` of game time (a delayed call), as a routine of this component.
  RoutineId Invoke(std::function<void()> fn, float seconds);

 protected:
  Component() = default;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame passes stop calling a component whose class has no Update (or LateUpdate)
  // of its own: these mark it the first time they run.
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroying_ = false;
  bool noUpdate_ = false, noLateUpdate_ = false;
  mutable uint64_t kindsKnown_ = 0, kinds_ = 0;  // see Is()
};

}  // namespace engine
