/*
 * Creates objects in the current world and carries changes of active state to the hooks of their
 * components and descendants. Attach runs a new component's hooks at once on an active object,
 * while SetActive reaches those already attached through PropagateActivation. Both paths set
 * awoken_ and enabledCalled_ before the matching hook, so a call made from inside a hook finds the
 * flags up to date.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  World& w = World::Current();
  auto obj = std::unique_ptr<GameObject>(new GameObject(&w, std::move(name)));
  GameObject* raw = obj.get();
  w.objects_.push_back(std::move(obj));
  w.roots_.push_back(raw);
  auto t = std::unique_ptr<Transform>(new Transform());
  // Set before Attach, whose activeInHierarchy call looks for the parent through transform_.
  raw->transform_ = t.get();
  raw->Attach(std::move(t));
  if (parent) raw->transform_->SetParent(parent, false);
  TouchHierarchy();
  return raw;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= 32) {
    Log::Error("layer out of range for " + name_);
    return;
  }
  layer_ = layer;
  Transform::epoch_++;  // colliders are filtered by layer
  ++layerEpoch_;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parentObject())
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  bool now = activeInHierarchy();
  Transform::epoch_++;
  TouchHierarchy();
  // Under an inactive parent both values are false, so activeSelf_ changes but no hook runs.
  if (was != now) PropagateActivation(now);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  world_->RegisterComponent(raw);
  TouchHierarchy();
  if (!world_->constructing() && activeInHierarchy()) {
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have disabled or destroyed the component, switched the object off, or already
    // caused OnEnable through SetEnabled(false) and then SetEnabled(true).
    if (raw->enabled_ && !raw->enabledCalled_ && !raw->destroying_ && activeInHierarchy()) {
      raw->enabledCalled_ = true;
      raw->OnEnable();
    }
  }
}

void GameObject::PropagateActivation(bool nowActive) {
  // Index loops: hooks may add components or children.
  if (nowActive) {
    if (world_->constructing()) return;  // EndConstruction runs the hooks
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroying_ || !activeInHierarchy()) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    }
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      // Done for disabled components too, and before OnDisable.
      world_->StopRoutinesOf(c);
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  }
  auto kids = transform_->children();
  for (Transform* t : kids) {
    GameObject* child = t->gameObject();
    // A child that is itself switched off is inactive before and after, so its subtree sees no
    // change.
    if (child->activeSelf_) child->PropagateActivation(nowActive);
  }
}

}  // namespace engine
