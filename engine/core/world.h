#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/device.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

class Component;
class GameObject;
class Object;

// The steps of one frame, in order.
enum class FramePhase {
  Input,       // queued pointer and key events are delivered
  Update,      // pending Start hooks, then Update of every enabled component
  Routines,    // routines waiting a frame, seconds or a condition resume
  Tweens,      // tweens and sequences advance
  LateUpdate,  // LateUpdate of every enabled component
  Render,      // the front end draws (nothing happens here headless)
  EndOfFrame,  // routines waiting for the end of the frame resume
  Destroy,     // objects and components destroyed this frame go
};

// A per-world subsystem (physics, tweens, input, preferences...). Created on first use.
class Service {
 public:
  virtual ~Service() = default;
  virtual void OnPhase(FramePhase) {}
};

// One running game: its objects, clock, routines and services. Constructing one makes it
// the current world (the one GameObject::Create and the static helpers use) until it goes.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Device& device() { return device_; }

  // One frame: real time advances by realDt, game time by realDt x timeScale.
  void Step(float realDt);
  // Runs frames of `dt` until `seconds` of real time have passed.
  void Run(float seconds, float dt = 1.0f / 60.0f);
  FramePhase phase() const { return phase_; }
  bool inFrame() const { return inFrame_; }

  // Static queries (physics, input, events) reach their service on every call: each service
  // type has a slot of its own, so finding one is an index, not a lookup.
  template <class S>
  S& Get() {
    const size_t slot = ServiceSlot<S>();
    if (slot < slots_.size() && slots_[slot]) return static_cast<S&>(*slots_[slot]);
    auto it = services_.find(typeid(S));
    if (it == services_.end()) {
      auto s = std::make_unique<S>();
      serviceOrder_.push_back(s.get());
      it = services_.emplace(typeid(S), std::move(s)).first;
    }
    if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
    slots_[slot] = it->second.get();
    return static_cast<S&>(*it->second);
  }
  template <class S>
  S* Find() {
    const size_t slot = ServiceSlot<S>();
    if (slot < slots_.size() && slots_[slot]) return static_cast<S*>(slots_[slot]);
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  // The front end's drawing, called in the Render phase.
  void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

  // Root objects in creation order.
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Every live object in creation order (children included).
  std::vector<GameObject*> AllObjects() const;
  // The first active object with that name, searching depth first from the roots.
  GameObject* FindActive(std::string_view name) const;

  // Destruction waits for the Destroy phase of the current (or, outside a frame, the next)
  // frame; DestroyImmediate is for code that needs the object gone now.
  void Destroy(GameObject* obj);
  void Destroy(Component* c);
  void DestroyImmediate(GameObject* obj);
  // Kept when the scene reloads.
  void KeepAcrossScenes(GameObject* obj);
  // The scene: a function that builds it, run by LoadScene.
  void SetSceneBuilder(std::function<void()> builder) { sceneBuilder_ = std::move(builder); }
  // Destroys every root object not kept across scenes, then runs the scene builder.
  void LoadScene();

  // Template building defers creation hooks until the tree is complete.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction(GameObject* root);
  bool constructing() const { return constructionDepth_ > 0; }

  // Routine bookkeeping (used by Component).
  RoutineId StartRoutine(Component* owner, Routine routine);
  // Starts a routine awaited by the one running now: it stops with that caller, and the
  // caller continues in the same pass as its last step.
  RoutineId StartAwaitedRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component* owner);
  size_t runningRoutineCount() const;
  // Set once the routine has run to its end; null for an unknown id.
  std::shared_ptr<bool> RoutineDoneFlag(RoutineId id) const;

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  struct RoutineEntry;
  void Register(GameObject* obj);
  void RegisterComponent(Component* c);
  void RunPhase(FramePhase p);
  void RunUpdates(bool late);
  void ResumeRoutines(bool endOfFrame);
  bool Resume(RoutineEntry& e);
  void FlushDestroyed();
  void DestroyNow(GameObject* obj);
  void DestroyComponentNow(Component* c);
  void Unroot(GameObject* obj);
  void Reroot(GameObject* obj);

  Time time_;
  Device device_;
  FramePhase phase_ = FramePhase::Input;
  bool inFrame_ = false;
  int constructionDepth_ = 0;
  int walking_ = 0;          // passes over components_ or routines_ in progress: no compaction then
  bool deadToFree_ = false;  // objects or components died since the last compaction
  std::vector<Component*> constructed_;  // attached while a template was being built
  World* previous_ = nullptr;

  std::vector<std::unique_ptr<GameObject>> objects_;  // owned, creation order
  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;  // creation order
  // Who the Update and the LateUpdate pass call, creation order (see RunUpdates).
  std::vector<Component*> callees_[2];
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  uint64_t nextRoutineId_ = 1;
  RoutineEntry* resuming_ = nullptr;  // the routine whose step is running
  uint64_t routinePass_ = 0;          // counts routine passes, so none resumes twice in one

  static size_t NewServiceSlot();
  template <class S>
  static size_t ServiceSlot() {
    static const size_t slot = NewServiceSlot();
    return slot;
  }
  std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<Service*> slots_;  // by ServiceSlot; null until first asked for
  std::vector<Service*> serviceOrder_;
  std::function<void()> renderHook_;
  std::function<void()> sceneBuilder_;
};

}  // namespace engine
