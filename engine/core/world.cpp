/*
 * Runs one game world: Step advances the clock and takes the phases in order, calling component
 * hooks, resuming routines and flushing what was destroyed. Death has two stages: hooks run and
 * alive flags fall first, then FlushDestroyed frees the memory, but not while a pass is walking
 * the lists. The world owns objects and objects own components, while the component lists here
 * hold raw pointers that must be purged before the owners go. Hooks may create, destroy or start
 * routines in mid-loop, so loops rely on copies, indices and repeated checks.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/log/log.h"

namespace engine {

namespace {
World* g_current = nullptr;

// Counts a pass over components_ or routines_ for as long as it runs, so nothing compacts
// those lists under it.
class WalkScope {
 public:
  explicit WalkScope(int& walking) : walking_(walking) { ++walking_; }
  ~WalkScope() { --walking_; }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

 private:
  int& walking_;
};
}  // namespace

// Held through unique_ptr, so a reference to an entry stays valid while routines_ grows during a
// step. ownerLife shows the owner's death without reading the owner itself.
struct World::RoutineEntry {
  RoutineId id;
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerLife;
  Routine::Handle handle;
  std::shared_ptr<bool> done = std::make_shared<bool>(false);
  bool stopped = false;
  bool running = false;
  RoutineId caller;  // the routine awaiting this one, if any
  uint64_t resumedPass = 0;
};

namespace {
// Drops the routines that have ended and are not in the middle of a step, freeing their
// frames.
template <class Entries>
void DropEndedRoutines(Entries& routines) {
  routines.erase(std::remove_if(routines.begin(), routines.end(),
                                [](const auto& e) {
                                  // A running coroutine must not be destroyed, so its entry stays
                                  // for a later call. A finished one still has its frame, because
                                  // final_suspend suspends, and needs the destroy below.
                                  if (e->running || !(e->stopped || *e->done)) return false;
                                  if (e->handle) e->handle.destroy();
                                  return true;
                                }),
                 routines.end());
}
}  // namespace

size_t World::NewServiceSlot() {
  static size_t next = 0;
  return next++;
}

// Worlds nest like a stack: the destructor puts previous_ back, so the newest must be destroyed
// first.
World::World() : previous_(g_current) {
  g_current = this;
}

World::~World() {
  // Objects first, so their destruction hooks still see the services.
  std::vector<GameObject*> roots = roots_;
  for (GameObject* r : roots) DestroyNow(r);
  objects_.clear();
  for (auto& e : routines_)
    if (e->handle) e->handle.destroy();
  routines_.clear();
  slots_.clear();
  // Reverse order of creation, so a service can still use an earlier one in its destructor.
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
    const Service& s = **it;
    services_.erase(typeid(s));
  }
  services_.clear();
  g_current = previous_;
}

World& World::Current() {
  assert(g_current && "no engine::World exists");
  return *g_current;
}
bool World::HasCurrent() {
  return g_current != nullptr;
}

void World::RegisterComponent(Component* c) {
  components_.push_back(c);
  callees_[0].push_back(c);
  callees_[1].push_back(c);
  if (constructing()) constructed_.push_back(c);
}

void World::Unroot(GameObject* obj) {
  GameObject::TouchHierarchy();
  roots_.erase(std::remove(roots_.begin(), roots_.end(), obj), roots_.end());
}
void World::Reroot(GameObject* obj) {
  GameObject::TouchHierarchy();
  roots_.push_back(obj);
}

void World::EndConstruction(GameObject*) {
  if (constructionDepth_ == 0) return;
  // Only the outermost call runs hooks: at depth 2 the inner call leaves 1 and returns, so nested
  // templates wake together with the outer tree.
  if (--constructionDepth_ > 0) return;
  std::vector<Component*> batch;
  batch.swap(constructed_);
  for (Component* c : batch) {
    if (c->destroying_ || !c->object_->activeInHierarchy()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
  }
  // A second loop, so the batch's Awake calls are over before the first OnEnable; the checks are
  // repeated because an Awake may have destroyed or deactivated something.
  for (Component* c : batch) {
    if (c->destroying_ || !c->awoken_ || !c->object_->activeInHierarchy()) continue;
    if (c->enabled_ && !c->enabledCalled_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
}

void World::Step(float realDt) {
  if (realDt < 0 || !std::isfinite(realDt)) realDt = 0;
  inFrame_ = true;
  time_.frameCount++;
  time_.unscaledDeltaTime = realDt;
  time_.unscaledTime += realDt;
  time_.deltaTime = realDt * time_.timeScale;
  time_.time += time_.deltaTime;
  for (FramePhase p :
       {FramePhase::Input, FramePhase::Update, FramePhase::Routines, FramePhase::Tweens,
        FramePhase::LateUpdate, FramePhase::Render, FramePhase::EndOfFrame, FramePhase::Destroy})
    RunPhase(p);
  inFrame_ = false;
}

void World::Run(float seconds, float dt) {
  if (dt <= 0) return;
  // Rounds up to whole frames, with 1e-4 to absorb division error: 1 s at 0.25 gives 3.9999, so 4
  // frames, and a quotient of 60.00001 still gives 60, not 61.
  int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4));
  for (int i = 0; i < frames; ++i) Step(dt);
}

void World::RunPhase(FramePhase p) {
  phase_ = p;
  switch (p) {
    case FramePhase::Update:
      RunUpdates(false);
      break;
    case FramePhase::Routines:
      ResumeRoutines(false);
      break;
    case FramePhase::LateUpdate:
      RunUpdates(true);
      break;
    case FramePhase::Render:
      if (renderHook_) renderHook_();
      break;
    case FramePhase::EndOfFrame:
      ResumeRoutines(true);
      break;
    case FramePhase::Destroy:
      FlushDestroyed();
      break;
    default:
      break;
  }
  // Services act after the world's own work for the phase; Input and Tweens consist of this alone.
  // The index loop also reaches a service created while it runs.
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnPhase(p);
}

void World::RunUpdates(bool late) {
  // The pass walks its own list: every component until it is found to have no such hook of
  // its own (and has started), dropped here, outside the walk, in creation order.
  std::vector<Component*>& list = callees_[late ? 1 : 0];
  if (walking_ == 0)
    list.erase(std::remove_if(list.begin(), list.end(),
                              [late](const Component* c) {
                                // started_ is part of the test because a component without an
                                // Update hook still needs a visit for its Start.
                                return c->started_ && (late ? c->noLateUpdate_ : c->noUpdate_);
                              }),
               list.end());
  // Components created during this pass wait for the next frame.
  size_t n = list.size();
  const WalkScope walk(walking_);
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || c->destroying_ || !c->awoken_ || !c->enabled_) continue;
    // Nothing to call (its Start is done and it has no such hook): skip the hierarchy walk.
    if (c->started_ && (late ? c->noLateUpdate_ : c->noUpdate_)) continue;
    if (!c->object_->activeInHierarchy()) continue;
    if (!late && !c->started_) {
      c->started_ = true;
      c->Start();
      if (c->destroying_ || !c->enabled_ || !c->object_->activeInHierarchy()) continue;
    }
    // A component created during this frame's Update pass is already in the late list, but gets no
    // LateUpdate until an Update pass has started it.
    if (!c->started_) continue;
    if (late)
      c->LateUpdate();
    else
      c->Update();
  }
}

std::vector<GameObject*> World::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_) out.push_back(o.get());
  return out;
}

namespace {
GameObject* FindIn(GameObject* o, std::string_view name) {
  // An inactive or dying object hides its whole subtree from the search.
  if (!o->activeInHierarchy() || o->destroyPending()) return nullptr;
  if (o->name() == name) return o;
  for (Transform* c : o->transform()->children())
    if (GameObject* f = FindIn(c->gameObject(), name)) return f;
  return nullptr;
}
}  // namespace

GameObject* World::FindActive(std::string_view name) const {
  for (GameObject* r : roots_)
    if (GameObject* f = FindIn(r, name)) return f;
  return nullptr;
}

void World::Destroy(GameObject* obj) {
  if (!obj || obj->destroyPending_) return;
  // The flag makes a second call do nothing and hides the object from FindActive at once; its
  // hooks wait for the flush.
  obj->destroyPending_ = true;
  GameObject::TouchHierarchy();
  pendingDestroy_.push_back(obj);
}

void World::Destroy(Component* c) {
  if (!c || c->destroying_) return;
  if (c->Is<Transform>()) {
    Log::Error("a Transform cannot be destroyed on its own; destroy its object");
    return;
  }
  // destroying_ is not set yet, so a component can be queued twice; DestroyComponentNow skips the
  // second.
  pendingComponentDestroy_.push_back(c);
}

void World::DestroyImmediate(GameObject* obj) {
  if (!obj) return;
  pendingDestroy_.erase(std::remove(pendingDestroy_.begin(), pendingDestroy_.end(), obj),
                        pendingDestroy_.end());
  DestroyNow(obj);
  // Also carries out whatever Destroy had queued earlier, not just obj.
  FlushDestroyed();
}

void World::KeepAcrossScenes(GameObject* obj) {
  if (!obj) return;
  GameObject* root = obj->transform()->root()->gameObject();
  // LoadScene looks only at roots, so keeping a child means keeping its whole tree.
  root->keepAcrossScenes_ = true;
}

void World::LoadScene() {
  std::vector<GameObject*> roots = roots_;
  for (GameObject* r : roots)
    if (!r->keepAcrossScenes_) DestroyNow(r);
  FlushDestroyed();
  if (sceneBuilder_) {
    BeginConstruction();
    sceneBuilder_();
    EndConstruction(nullptr);
  }
}

namespace {
void CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (Transform* c : o->transform()->children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

void World::DestroyNow(GameObject* obj) {
  if (!obj || !obj->life()->alive) return;
  std::vector<GameObject*> tree;
  // The tree is listed before any hook runs, parents ahead of children, so hooks that change
  // children_ do not disturb the loops below.
  CollectSubtree(obj, tree);
  for (GameObject* o : tree) {
    // The first component is the Transform; if it is already being destroyed, an outer DestroyNow
    // has this object in hand.
    if (o->components_.empty() || o->components_[0]->destroying_) continue;
    for (auto& c : o->components_) {
      StopRoutinesOf(c.get());
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  }
  // A second round, so the tree's OnDisable calls come before its first OnDestroy. Indexed, since
  // a hook may add components.
  for (GameObject* o : tree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroying_) continue;
      c->destroying_ = true;
      GameObject::TouchHierarchy();
      // OnDisable may have started routines after the first stop; with destroying_ now set,
      // StartRoutine refuses more.
      StopRoutinesOf(c);
      if (c->awoken_) c->OnDestroy();
    }
    o->destroyPending_ = true;
  }
  // Detach the subtree from the scene now; memory goes in FlushDestroyed.
  Transform* t = obj->transform();
  if (t->parent_) {
    auto& sib = t->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
    t->parent_ = nullptr;
  } else {
    Unroot(obj);
  }
  // Counts as a change, so users of Epoch and LayerTouches notice that the subtree left.
  t->Touch();
  for (GameObject* o : tree) o->life()->alive = false;
  for (GameObject* o : tree)
    for (auto& c : o->components_) c->life()->alive = false;
  deadToFree_ = true;
}

void World::DestroyComponentNow(Component* c) {
  if (!c->life()->alive || c->destroying_) return;
  StopRoutinesOf(c);
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  c->destroying_ = true;
  GameObject::TouchHierarchy();
  if (c->awoken_) c->OnDestroy();
  c->life()->alive = false;
  deadToFree_ = true;
}

void World::FlushDestroyed() {
  // Destruction hooks may destroy more; loop until quiet.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    // Each batch is moved out, since hooks may push to the member lists while it is walked.
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (Component* c : comps) DestroyComponentNow(c);
    for (GameObject* o : objs) DestroyNow(o);
  }
  // A DestroyImmediate or LoadScene from inside a pass: the dead stay listed (every pass
  // skips them) and are freed by the frame's Destroy phase.
  if (walking_ > 0) return;
  // Free what is dead: the lists are walked only when something died.
  if (!deadToFree_) {
    DropEndedRoutines(routines_);
    return;
  }
  deadToFree_ = false;
  // The raw-pointer lists are purged before any owner is freed, because the test reads each
  // component's life.
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [](Component* c) { return !c->life()->alive; }),
                    components_.end());
  for (auto& list : callees_)
    list.erase(
        std::remove_if(list.begin(), list.end(), [](Component* c) { return !c->life()->alive; }),
        list.end());
  constructed_.erase(std::remove_if(constructed_.begin(), constructed_.end(),
                                    [](Component* c) { return !c->life()->alive; }),
                     constructed_.end());
  for (auto& o : objects_) {
    if (!o->life()->alive) continue;
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(),
                            [](const std::unique_ptr<Component>& c) { return !c->life()->alive; }),
             cs.end());
  }
  objects_.erase(
      std::remove_if(objects_.begin(), objects_.end(),
                     [](const std::unique_ptr<GameObject>& o) { return !o->life()->alive; }),
      objects_.end());
  DropEndedRoutines(routines_);
}

// ---- routines ----

RoutineId World::StartRoutine(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner || owner->destroying_ || !owner->object_->activeInHierarchy()) {
    Log::Warning("a routine cannot start on an inactive or destroyed object");
    // Release gave up ownership, so a refused routine must be freed here.
    h.destroy();
    return {};
  }
  auto e = std::make_unique<RoutineEntry>();
  e->id = RoutineId{nextRoutineId_++};
  e->owner = owner;
  e->ownerLife = owner->life();
  e->handle = h;
  h.promise().owner = owner;
  RoutineEntry* raw = e.get();
  routines_.push_back(std::move(e));
  // Runs up to the first wait that suspends, or to the end, before returning; the id is returned
  // even if the routine has already ended.
  Resume(*raw);
  return raw->id;
}

RoutineId World::StartAwaitedRoutine(Component* owner, Routine routine) {
  RoutineId caller = resuming_ ? resuming_->id : RoutineId{};
  RoutineId id = StartRoutine(owner, std::move(routine));
  // Linked after the child's first step: a child that ends in that step has no caller for Resume
  // to wake, and the caller, still running, carries on by itself.
  for (auto& e : routines_)
    if (e->id == id) e->caller = caller;
  return id;
}

bool World::Resume(RoutineEntry& e) {
  RoutineEntry* outer = resuming_;
  resuming_ = &e;
  e.running = true;
  e.resumedPass = routinePass_;
  e.handle.promise().state.wait = std::monostate{};
  e.handle.resume();
  e.running = false;
  resuming_ = outer;
  if (e.handle.done()) *e.done = true;
  if (*e.done && e.caller) {
    // The awaiting routine goes on now, not a pass later.
    for (size_t i = 0; i < routines_.size(); ++i) {
      RoutineEntry& c = *routines_[i];
      if (c.id != e.caller) continue;
      const auto* w = std::get_if<detail::WaitChild>(&c.handle.promise().state.wait);
      // The caller must be suspended on this very child, told by the shared flag's address. If A
      // awaits B and B awaits C, the end of C resumes B, and if that ends B, A goes on within the
      // same call.
      if (!c.stopped && !c.running && !*c.done && w && w->done == e.done) Resume(c);
      break;
    }
  }
  return *e.done;
}

void World::StopRoutine(RoutineId id) {
  if (!id) return;
  for (auto& e : routines_) {
    if (e->id == id) e->stopped = true;
    // Children awaited by this routine stop too, down the chain. Stopping only marks: the frame is
    // freed later, and done is left alone, so an awaiting routine is not woken.
    if (e->caller == id && !e->stopped) StopRoutine(e->id);
  }
}

void World::StopRoutinesOf(const Component* owner) {
  for (auto& e : routines_)
    if (e->owner == owner) e->stopped = true;
}

std::shared_ptr<bool> World::RoutineDoneFlag(RoutineId id) const {
  for (auto& e : routines_)
    if (e->id == id) return e->done;
  return nullptr;
}

size_t World::runningRoutineCount() const {
  size_t n = 0;
  for (auto& e : routines_)
    if (!e->stopped && !*e->done) ++n;
  return n;
}

void World::ResumeRoutines(bool endOfFrame) {
  ++routinePass_;
  // Routines started during the pass lie past n and wait for a later one; their first step has
  // already run.
  size_t n = routines_.size();
  const WalkScope walk(walking_);
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.stopped || *e.done || e.running || e.resumedPass == routinePass_) continue;
    // alive comes first, as a dead owner may already be freed. An inactive object ends its
    // routines for good rather than pausing them; enabled_ is not looked at.
    if (!e.ownerLife->alive || e.owner->destroying_ || !e.owner->object_->activeInHierarchy()) {
      e.stopped = true;
      continue;
    }
    const detail::WaitState& st = e.handle.promise().state;
    // End-of-frame waits open only in the late pass, the others only in the earlier one. A
    // WaitFrame begun in frame 7's Update stays shut in that frame's pass (7 > 7 fails) and opens
    // in frame 8.
    bool ready = std::visit(
        [&](const auto& w) -> bool {
          using W = std::decay_t<decltype(w)>;
          if constexpr (std::is_same_v<W, WaitEndOfFrame>)
            return endOfFrame;
          else if (endOfFrame)
            return false;
          else if constexpr (std::is_same_v<W, std::monostate>)
            return true;
          else if constexpr (std::is_same_v<W, WaitFrame>)
            return time_.frameCount > st.frame;
          else if constexpr (std::is_same_v<W, WaitSeconds>)
            return time_.time >= st.until;
          else if constexpr (std::is_same_v<W, WaitRealSeconds>)
            return time_.unscaledTime >= st.until;
          else if constexpr (std::is_same_v<W, WaitUntil>)
            return !w.done || w.done();
          else
            return !w.done || *w.done;
        },
        st.wait);
    if (ready) Resume(e);
  }
  if (!endOfFrame) return;
  // Ended entries stay listed during the walk so that indices hold, and are dropped once the loop
  // is over.
  DropEndedRoutines(routines_);
}

}  // namespace engine
