#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

// Base of the popup screens.
class UIScreen : public engine::Component {};

// A screen class with one live popup at a time, reached through T::Instance. The base
// refuses nothing: UIManager checks Instance before creating the screens that must be
// unique. Destruction clears Instance even when it refers to a newer copy by then.
template <class T>
class UISingletonScreen : public UIScreen {
 public:
  static inline engine::Ptr<T> Instance;

 protected:
  void Awake() override { Instance = static_cast<T*>(this); }
  void OnDestroy() override { Instance = nullptr; }
};
