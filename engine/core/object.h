#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Shared by an object and every Ptr to it; flips when the object is destroyed.
struct LifeToken {
  bool alive = true;
};

// Base of scene objects and components: anything a Ptr can watch.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  const std::shared_ptr<LifeToken>& life() const { return life_; }

 private:
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

// A reference that compares as gone (null) once its object is destroyed, like a
// scene reference in a game engine. Converts to a plain pointer for calls.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(T* p) : p_(p), life_(p ? p->life() : nullptr) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ptr(const Ptr<U>& o) : Ptr(static_cast<T*>(o.get())) {}

  T* get() const { return (life_ && life_->alive) ? p_ : nullptr; }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() {
    p_ = nullptr;
    life_.reset();
  }

 private:
  T* p_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

template <class T, class U>
bool operator==(const Ptr<T>& a, const Ptr<U>& b) {
  return a.get() == b.get();
}
// U* rather than const U*: a qualification conversion would tie with the built-in pointer
// comparison through operator T*, which clang reports as ambiguous.
template <class T, class U>
bool operator==(const Ptr<T>& a, U* b) {
  return a.get() == b;
}
template <class T>
bool operator==(const Ptr<T>& a, std::nullptr_t) {
  return a.get() == nullptr;
}

}  // namespace engine
