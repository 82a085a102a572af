/*
 * Checks when component hooks fire, from creation through frames to destruction, by comparing one
 * recorded list of calls with the expected order. A recording component appends to a vector that
 * the fixture owns and publishes through a global pointer, so the order holds across objects as
 * well as within one. Nothing runs by itself: the tests call Step for a frame, and deferred work
 * such as Destroy shows only after the next Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Null outside a running test, in which case hooks record nothing.
std::vector<std::string>* g_calls = nullptr;

class Probe : public Component {
 public:
  // Prefixes the recorded calls, so a test can tell probes apart. A tag set after AddComponent on
  // an active object comes too late for Awake and OnEnable.
  std::string tag = "p";
  int updates = 0;

 protected:
  void Awake() override { Rec("Awake"); }
  void OnEnable() override { Rec("OnEnable"); }
  void Start() override { Rec("Start"); }
  void Update() override {
    ++updates;
    Rec("Update");
  }
  void LateUpdate() override { Rec("LateUpdate"); }
  void OnDisable() override { Rec("OnDisable"); }
  void OnDestroy() override { Rec("OnDestroy"); }

 private:
  void Rec(const char* what) {
    if (g_calls) g_calls->push_back(tag + ":" + what);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  // Must be cleared here: calls is declared after world and so is destroyed first, and a hook
  // running during the world's destruction would otherwise write to a dead vector.
  void TearDown() override { g_calls = nullptr; }
  World world;
  std::vector<std::string> calls;
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossFramesAndDestruction) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Probe>();
  EXPECT_EQ(calls, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
  world.Step(1 / 60.f);
  world.Step(1 / 60.f);
  world.Destroy(go);
  EXPECT_TRUE(Ptr<GameObject>(go));  // still there until the frame ends
  Ptr<GameObject> ref = go;
  world.Step(1 / 60.f);
  EXPECT_FALSE(ref);
  // Destroy came before the third Step, yet that frame still gives a full Update and LateUpdate
  // before OnDisable and OnDestroy. Start appears once, ahead of the first Update.
  EXPECT_EQ(calls, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:Update",
                                             "p:LateUpdate", "p:Update", "p:LateUpdate", "p:Update",
                                             "p:LateUpdate", "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensOnFirstActivationAndSkipsUpdates) {
  GameObject* go = GameObject::Create("a");
  // Has to come before AddComponent, which on an active object runs Awake at once.
  go->SetActive(false);
  Probe* p = go->AddComponent<Probe>();
  world.Step(0.1f);
  EXPECT_TRUE(calls.empty());
  go->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
  world.Step(0.1f);
  EXPECT_EQ(p->updates, 1);
  p->SetEnabled(false);
  world.Step(0.1f);
  EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, TemplateFieldsAreSetBeforeCreationHooks) {
  std::string seenInAwake;
  struct Reader : Component {
    std::string value;
    std::string* out = nullptr;
    // Dereferences out, so the test works only if Awake waits until the prefab's builder has
    // filled in both fields.
    void Awake() override { *out = value; }
  };
  Prefab prefab("thing", [&] {
    GameObject* root = GameObject::Create("thing");
    auto* r = root->AddComponent<Reader>();
    r->value = "designer value";
    r->out = &seenInAwake;
    GameObject::Create("child", root->transform())->AddComponent<Probe>()->tag = "c";
    return root;
  });
  GameObject* parent = GameObject::Create("parent");
  std::string name = "renamed";
  GameObject* copy = Instantiate(prefab, parent->transform(), false, &name);
  EXPECT_EQ(seenInAwake, "designer value");
  EXPECT_EQ(copy->name(), "renamed");
  EXPECT_EQ(copy->parentObject(), parent);
  EXPECT_EQ(calls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  world.Step(0.1f);
  // Entries 0 and 1 are the creation hooks checked above, so index 2 is the first call made by the
  // Step.
  EXPECT_EQ(calls[2], "c:Start");
}

TEST_F(LifecycleTest, DestroyTakesChildrenAndSceneReloadKeepsMarkedRoots) {
  GameObject* kept = GameObject::Create("kept");
  world.KeepAcrossScenes(kept);
  GameObject* gone = GameObject::Create("gone");
  GameObject* child = GameObject::Create("child", gone->transform());
  Ptr<GameObject> keptRef = kept, goneRef = gone, childRef = child;
  // Takes effect within the call: the references are checked with no Step in between.
  world.LoadScene();
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(goneRef);
  EXPECT_FALSE(childRef);
}

}  // namespace
