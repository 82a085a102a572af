#pragma once
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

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
  virtual void Update() {}
  virtual void LateUpdate() {}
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
};

}  // namespace engine
