#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

// A template of an object tree. It is a recipe: each instantiation builds a fresh copy,
// with every designer value set before any creation hook of the copy runs.
class Prefab {
 public:
  // The builder creates one root object (with GameObject::Create) and returns it.
  using Builder = std::function<GameObject*()>;
  Prefab(std::string name, Builder builder)
      : name_(std::move(name)), builder_(std::move(builder)) {}

  const std::string& name() const { return name_; }

 private:
  friend GameObject* Instantiate(const Prefab&, Transform*, bool, const std::string*);
  std::string name_;
  Builder builder_;
};

using PrefabRef = std::shared_ptr<const Prefab>;

// A copy of the template at the root (its own placement) or under `parent` (keeping its
// local placement unless worldPositionStays). Creation hooks run inside this call; Start
// hooks before the copy's first frame update. Null for a builder that made nothing.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr,
                        bool worldPositionStays = false, const std::string* name = nullptr);
inline GameObject* Instantiate(const PrefabRef& prefab, Transform* parent = nullptr,
                               bool worldPositionStays = false) {
  return prefab ? Instantiate(*prefab, parent, worldPositionStays) : nullptr;
}

}  // namespace engine
