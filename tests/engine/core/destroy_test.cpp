/*
 * Checks when destroyed objects and components really go away. World.Destroy only marks its
 * target, which keeps updating until the end of a frame, while DestroyImmediate and LoadScene act
 * at once, even from inside Update or a routine. The fixture owns one World and gives the objects
 * it makes a Hooked component; tests plant actions in its hooks, advance frames with Step, and
 * watch Ptr handles, which turn false once their target is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Counts its hooks and runs an optional action in Update or OnDestroy.
class Hooked : public Component {
 public:
  int updates = 0, lateUpdates = 0, destroys = 0;
  std::function<void(Hooked*)> inUpdate, inDestroy;

 protected:
  void Update() override {
    ++updates;
    // The action is moved out and the member cleared before the call, so it runs once and stays
    // alive through the call even when it destroys this component, as the LoadScene case does to
    // its actor.
    if (inUpdate) std::exchange(inUpdate, nullptr)(this);
  }
  void LateUpdate() override { ++lateUpdates; }
  void OnDestroy() override {
    ++destroys;
    if (inDestroy) std::exchange(inDestroy, nullptr)(this);
  }
};

class DestroyTest : public ::testing::Test {
 protected:
  World world;
  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent ? parent->transform() : nullptr);
    o->AddComponent<Hooked>();
    return o;
  }
  static Hooked* H(GameObject* o) { return o->GetComponent<Hooked>(); }
};

TEST_F(DestroyTest, ObjectStaysUsableUntilTheFramesEnd) {
  GameObject* target = Make("target");
  Ptr<GameObject> ref = target;
  Ptr<Hooked> hooked = H(target);
  Make("killer")->GetComponent<Hooked>()->inUpdate = [&](Hooked* self) {
    self->world().Destroy(target);
    // Usable for the rest of the frame, but no longer found by name.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(target->destroyPending());
    EXPECT_EQ(target->GetComponent<Hooked>(), hooked.get());
    EXPECT_EQ(world.FindActive("target"), nullptr);
  };
  world.Step(0.1f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(hooked);
  EXPECT_EQ(world.FindActive("target"), nullptr);
  EXPECT_EQ(world.AllObjects().size(), 1u);
}

TEST_F(DestroyTest, DestroyBetweenFramesWaitsForTheNextFramesEnd) {
  GameObject* target = Make("target");
  Ptr<GameObject> ref = target;
  world.Destroy(target);
  EXPECT_TRUE(ref);
  world.Step(0.1f);
  EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, HooksOfADestroyedObjectRunOnceAndItsFrameCompletes) {
  GameObject* target = Make("target");
  int updates = 0, lates = 0, destroys = 0;
  // The counts are copied out here because the component cannot be read once it is gone. The first
  // Step gives 1 update, the second still updates the pending object before destroying it, giving
  // 2, and the third adds nothing.
  H(target)->inDestroy = [&](Hooked* self) {
    updates = self->updates;
    lates = self->lateUpdates;
    destroys = self->destroys;
  };
  world.Step(0.1f);
  world.Destroy(target);
  world.Destroy(target);
  world.Step(0.1f);
  world.Step(0.1f);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(lates, 2);
  EXPECT_EQ(destroys, 1);
}

TEST_F(DestroyTest, ChildrenGoWithTheirParent) {
  GameObject* parent = Make("parent");
  GameObject* child = Make("child", parent);
  GameObject* grandchild = Make("grandchild", child);
  GameObject* sibling = Make("sibling");
  int destroyed = 0;
  // The three hooks share one counter, so 3 means that destroying the parent alone reached the
  // grandchild too.
  for (GameObject* o : {parent, child, grandchild}) H(o)->inDestroy = [&](Hooked*) { ++destroyed; };
  Ptr<GameObject> c = child, g = grandchild, s = sibling;
  world.Destroy(parent);
  world.Step(0.1f);
  EXPECT_EQ(destroyed, 3);
  EXPECT_FALSE(c);
  EXPECT_FALSE(g);
  EXPECT_TRUE(s);
  EXPECT_EQ(world.roots(), std::vector<GameObject*>{sibling});
}

TEST_F(DestroyTest, DestroyingAChildDetachesItFromItsParent) {
  GameObject* parent = Make("parent");
  GameObject* child = Make("child", parent);
  world.Destroy(child);
  EXPECT_EQ(parent->transform()->childCount(), 1);
  world.Step(0.1f);
  EXPECT_EQ(parent->transform()->childCount(), 0);
  EXPECT_TRUE(Ptr<GameObject>(parent));
}

TEST_F(DestroyTest, DestroyInsideOnDestroyGoesInTheSameFrame) {
  GameObject* first = Make("first");
  GameObject* second = Make("second");
  Ptr<GameObject> ref = second;
  // This runs while the frame is already destroying objects, so the request must be taken up at
  // once rather than wait for the next Step.
  H(first)->inDestroy = [&](Hooked* self) { self->world().Destroy(second); };
  world.Destroy(first);
  world.Step(0.1f);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(world.AllObjects().empty());
}

TEST_F(DestroyTest, DestroyingAComponentKeepsItsObject) {
  GameObject* o = Make("o");
  Ptr<Hooked> h = H(o);
  world.Destroy(h.get());
  EXPECT_EQ(o->GetComponent<Hooked>(), h.get());  // until the frame's end
  world.Step(0.1f);
  EXPECT_FALSE(h);
  EXPECT_EQ(o->GetComponent<Hooked>(), nullptr);
  EXPECT_TRUE(Ptr<GameObject>(o));
  world.Step(0.1f);
}

// Immediate destruction and scene reloads from inside a frame's passes must not disturb the
// pass that is walking the components or routines: the victim sits after the actor in both.
struct ImmediateCase {
  const char* name;
  std::function<void(World&, GameObject* victim)> act;
  // Whether the object made after the victim outlives the action: DestroyImmediate takes only the
  // victim, LoadScene clears both.
  bool afterSurvives;
};

class ImmediateInsideFrameTest : public DestroyTest,
                                 public ::testing::WithParamInterface<ImmediateCase> {};

// The parameters are held by value because the coroutine resumes after the calling expression has
// ended. The victim is a bare pointer, so it must still exist at that resume, in the first Step.
Routine DoOnce(World* w, GameObject* victim, std::function<void(World&, GameObject*)> act) {
  co_await WaitFrame{};
  act(*w, victim);
}
Routine Count(int* ticks) {
  for (;;) {
    co_await WaitFrame{};
    ++*ticks;
  }
}

TEST_P(ImmediateInsideFrameTest, FromUpdateAndFromARoutine) {
  const ImmediateCase& c = GetParam();
  for (bool fromRoutine : {false, true}) {
    SCOPED_TRACE(fromRoutine ? "from a routine" : "from Update");
    // Clears what the previous pass left. A surviving "after" would otherwise go on counting into
    // an afterTicks that went out of scope with that pass.
    world.LoadScene();
    GameObject* actor = Make("actor");
    GameObject* victim = Make("victim");
    GameObject* after = Make("after");
    int victimTicks = 0, afterTicks = 0;
    H(victim)->StartRoutine(Count(&victimTicks));
    H(after)->StartRoutine(Count(&afterTicks));
    if (fromRoutine)
      H(actor)->StartRoutine(DoOnce(&world, victim, c.act));
    else
      H(actor)->inUpdate = [&](Hooked* self) { c.act(self->world(), victim); };
    Ptr<GameObject> afterRef = after, victimRef = victim;
    world.Step(0.1f);
    EXPECT_FALSE(victimRef);
    world.Step(0.1f);
    EXPECT_EQ(static_cast<bool>(afterRef), c.afterSurvives);
    if (afterRef) {
      // Two Steps must give two updates and two ticks: losing the neighbour ahead of it may
      // neither skip this object nor run it twice.
      EXPECT_EQ(H(afterRef.get())->updates, 2);
      EXPECT_EQ(afterTicks, 2);
    }
    // One tick is tolerated in the frame of the destruction, but the second Step must not resume
    // the victim's routine.
    EXPECT_LE(victimTicks, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Immediate, ImmediateInsideFrameTest,
    ::testing::Values(ImmediateCase{"DestroyImmediate",
                                    [](World& w, GameObject* v) { w.DestroyImmediate(v); }, true},
                      ImmediateCase{"LoadScene", [](World& w, GameObject*) { w.LoadScene(); },
                                    false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
