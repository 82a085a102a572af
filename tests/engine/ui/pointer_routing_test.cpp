/*
 * Drives pointer input through a small canvas scene and checks which widget is hit, which events
 * reach it and in what order. UiScene builds a canvas with two overlapping widgets whose Recorder
 * components write to the scene's log. Queue stores presses, moves and releases, and the next
 * world step delivers them; HitAt skips the queue and asks the event system directly. ButtonScene
 * adds a button and counts its clicks. The log is reached through one global pointer, so only one
 * scene may exist at a time, and tests that build a scene per case must not also inherit one from
 * a fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace {

// Set by the living UiScene and null otherwise. Recorders write through it without a check, so
// events may be delivered only while a scene exists.
std::vector<std::string>* g_log = nullptr;

// Writes "name:event" for every pointer event it receives.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  PointerEventData last;
  void OnPointerDown(const PointerEventData& e) override { Rec("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Rec("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Rec("click", e); }
  void OnBeginDrag(const PointerEventData& e) override { Rec("begindrag", e); }
  void OnDrag(const PointerEventData& e) override { Rec("drag", e); }
  void OnEndDrag(const PointerEventData& e) override { Rec("enddrag", e); }

 private:
  void Rec(const char* what, const PointerEventData& e) {
    last = e;
    g_log->push_back(gameObject()->name() + ":" + what);
  }
};

using Log = std::vector<std::string>;

// Canvas 1080 x 1920 on a screen of the same size: canvas units are pixels.
// A (0,0)-(500,500), then B (250,250)-(750,750) drawn over it.
struct UiScene {
  // The world member is built before this body, so objects can be created here. B is made after A
  // under the same parent, which puts it on top where both cover x and y from 250 to 500.
  UiScene() {
    g_log = &log;
    canvas = MakeCanvas("Canvas", 0);
    a = Widget("A", canvas, {0, 0, 500, 500});
    b = Widget("B", canvas, {250, 250, 500, 500});
  }
  ~UiScene() { g_log = nullptr; }

  GameObject* MakeCanvas(const char* name, int order) {
    GameObject* c = GameObject::Create(name);
    c->AddComponent<Canvas>()->sortingOrder = order;
    c->AddComponent<RectTransform>();
    return c;
  }
  // An image at a canvas rectangle, with a recorder unless told otherwise.
  GameObject* Widget(const char* name, GameObject* parent, Rect r, bool record = true) {
    GameObject* o = GameObject::Create(name, parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    // With both anchors and the pivot at the parent's corner, the anchored position is the offset
    // from that corner and the size delta is the full size. B's {250, 250, 500, 500} thus spans
    // 250 to 750.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({r.x, r.y});
    rt->SetSizeDelta({r.width, r.height});
    o->AddComponent<Image>();
    if (record) o->AddComponent<Recorder>();
    return o;
  }
  std::string HitAt(Vec2 p) {
    Graphic* g = world.Get<EventSystem>().Raycast(p);
    return g ? g->gameObject()->name() : "none";
  }

  World world;
  Log log;
  GameObject* canvas;
  GameObject* a;
  GameObject* b;
};

class RoutingTest : public ::testing::Test, public UiScene {};

TEST(Routing, TopmostAcceptingWidgetIsHit) {
  struct Case {
    const char* name;
    std::function<void(UiScene&)> setup;
    Vec2 at;
    std::string hit;
  };
  // An entry may change the scene before its point is tested. Many use (300, 300), where A and B
  // overlap, so a skipped B shows up as A.
  const Case cases[] = {
      {"later sibling on top", {}, {300, 300}, "B"},
      {"only the lower one there", {}, {100, 100}, "A"},
      {"nothing there", {}, {900, 900}, "none"},
      {"on the edge", {}, {500, 500}, "B"},
      {"raycastTarget off falls through",
       [](UiScene& t) { t.b->GetComponent<Image>()->raycastTarget = false; },
       {300, 300},
       "A"},
      {"disabled graphic falls through",
       [](UiScene& t) { t.b->GetComponent<Image>()->SetEnabled(false); },
       {300, 300},
       "A"},
      {"inactive object falls through", [](UiScene& t) { t.b->SetActive(false); }, {300, 300}, "A"},
      {"group not blocking raycasts",
       [](UiScene& t) { t.b->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
       {300, 300},
       "A"},
      {"group not interactable",
       [](UiScene& t) { t.b->AddComponent<CanvasGroup>()->interactable = false; },
       {300, 300},
       "A"},
      {"blocking group on the canvas stops everything",
       [](UiScene& t) { t.canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
       {100, 100},
       "none"},
      {"group ignoring its parents is not blocked by them",
       [](UiScene& t) {
         // The canvas group alone would hide both widgets from the pointer; B's own group cuts
         // that inheritance and still blocks by default.
         t.canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         t.b->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       {300, 300},
       "B"},
      {"transparent group still takes pointers",
       [](UiScene& t) { t.b->AddComponent<CanvasGroup>()->alpha = 0; },
       {300, 300},
       "B"},
      {"child drawn over its parent",
       [](UiScene& t) {
         t.Widget("A1", t.a, {0, 0, 400, 400});
       },
       {100, 100},
       "A1"},
      {"higher canvas order wins though created earlier",
       [](UiScene& t) {
         t.canvas->GetComponent<Canvas>()->sortingOrder = 5;
         // C covers the whole screen and is created last, so B can win only through its canvas's
         // order of 5 over 1.
         GameObject* other = t.MakeCanvas("Other", 1);
         t.Widget("C", other, {0, 0, 1080, 1920});
       },
       {300, 300},
       "B"},
      {"higher canvas order wins though created later",
       [](UiScene& t) {
         GameObject* other = t.MakeCanvas("Other", 1);
         t.Widget("C", other, {0, 0, 1080, 1920});
       },
       {300, 300},
       "C"},
      {"nested canvas overriding its order",
       [](UiScene& t) {
         // N covers only 10 x 10 units, yet N1 spreads well past it and is still hit, so a
         // parent's rectangle does not limit its children. Order 3 lifts N1 above B, even though A
         // lies under B.
         GameObject* nested = t.Widget("N", t.a, {0, 0, 10, 10});
         auto* c = nested->AddComponent<Canvas>();
         c->overrideSorting = true;
         c->sortingOrder = 3;
         t.Widget("N1", nested, {0, 0, 400, 400});
       },
       {300, 300},
       "N1"},
      {"disabled canvas draws nothing",
       [](UiScene& t) { t.canvas->GetComponent<Canvas>()->SetEnabled(false); },
       {300, 300},
       "none"},
      {"sibling moved to the end is on top",
       [](UiScene& t) { t.a->transform()->SetAsLastSibling(); },
       {300, 300},
       "A"},
      {"destroyed widget is gone after its frame",
       [](UiScene& t) {
         t.world.Destroy(t.b);
         t.world.Step(1.0f / 60);
       },
       {300, 300},
       "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The hit test keeps its list of graphics between events: a change made after an
    // earlier hit test must be seen as well as one made before the first.
    for (bool earlier : {false, true}) {
      SCOPED_TRACE(earlier ? "changed after a hit test" : "changed before any");
      UiScene scene;  // each case in a fresh world
      if (earlier) scene.HitAt(c.at);
      // Entries written as {} hold an empty function, which would throw if called.
      if (c.setup) c.setup(scene);
      EXPECT_EQ(scene.HitAt(c.at), c.hit);
    }
  }
}

struct Event {
  char kind;  // 'd' down, 'm' move, 'u' up
  Vec2 at;
};

// Keeps the given order. Nothing reaches a widget until the next world step, which handles the
// whole batch.
void Queue(const std::vector<Event>& events) {
  for (const Event& e : events) {
    if (e.kind == 'd') EventSystem::QueuePointerDown(e.at);
    if (e.kind == 'm') EventSystem::QueuePointerMove(e.at);
    if (e.kind == 'u') EventSystem::QueuePointerUp(e.at);
  }
}

// The cases share one scene, so a sequence that presses must also release, or the held press would
// carry over into the next case.
TEST_F(RoutingTest, PressReleaseClickAndDragDelivery) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    Log expected;
  };
  // A move of 5 stays a click and one of 20 starts a drag, with begindrag and the first drag
  // coming from the same move. On release the order is up, then click if the pointer is over the
  // pressed widget, then enddrag. A second press first sends the missing up to the old target.
  const Case cases[] = {
      {"press and release on the same widget clicks",
       {{'d', {300, 300}}, {'u', {310, 300}}},
       {"B:down", "B:up", "B:click"}},
      {"release elsewhere goes to the pressed widget without a click",
       {{'d', {300, 300}}, {'u', {100, 100}}},
       {"B:down", "B:up"}},
      {"release on empty space", {{'d', {100, 100}}, {'u', {900, 900}}}, {"A:down", "A:up"}},
      {"moves below the drag threshold do not drag",
       {{'d', {300, 300}}, {'m', {305, 300}}, {'u', {305, 300}}},
       {"B:down", "B:up", "B:click"}},
      {"drag goes to the pressed widget even off it",
       {{'d', {300, 300}}, {'m', {320, 300}}, {'m', {900, 900}}, {'u', {900, 900}}},
       {"B:down", "B:begindrag", "B:drag", "B:drag", "B:up", "B:enddrag"}},
      {"dragged and released over the same widget still clicks",
       {{'d', {300, 300}}, {'m', {340, 300}}, {'u', {340, 300}}},
       {"B:down", "B:begindrag", "B:drag", "B:up", "B:click", "B:enddrag"}},
      {"press on nothing delivers nothing",
       {{'d', {900, 900}}, {'m', {100, 100}}, {'u', {100, 100}}},
       {}},
      {"moves without a press deliver nothing", {{'m', {300, 300}}, {'m', {100, 100}}}, {}},
      {"a second press before the release finishes the first",
       {{'d', {300, 300}}, {'d', {100, 100}}, {'u', {100, 100}}},
       {"B:down", "B:up", "A:down", "A:up", "A:click"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    Queue(c.events);
    EXPECT_TRUE(log.empty()) << "delivered before the input phase";
    world.Step(1 / 60.f);
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(RoutingTest, HandlersAreFoundOnTheFirstParentThatHasThem) {
  GameObject* parent = Widget("P", canvas, {600, 0, 400, 400});
  // P can no longer be hit itself, so its events can arrive only by climbing from Child, which has
  // no recorder.
  parent->GetComponent<Image>()->raycastTarget = false;
  Widget("Child", parent, {0, 0, 100, 100}, false);  // relative to P
  Queue({{'d', {650, 50}}, {'u', {650, 50}}});
  world.Step(1 / 60.f);
  EXPECT_EQ(log, (Log{"P:down", "P:up", "P:click"}));
  // A disabled handler does not count: the search goes on upwards.
  log.clear();
  parent->GetComponent<Recorder>()->SetEnabled(false);
  canvas->AddComponent<Recorder>();
  Queue({{'d', {650, 50}}, {'u', {650, 50}}});
  world.Step(1 / 60.f);
  EXPECT_EQ(log, (Log{"Canvas:down", "Canvas:up", "Canvas:click"}));
}

TEST_F(RoutingTest, EventDataAndPointerStateFollowTheEvents) {
  auto* rec = b->GetComponent<Recorder>();
  Queue({{'d', {300, 300}}});
  world.Step(1 / 60.f);
  EXPECT_EQ(Input::PointerPosition(), (Vec2{300, 300}));
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_EQ(rec->last.hitObject.get(), b);
  EXPECT_EQ(rec->last.delta, (Vec2{})) << "a press has not moved yet";

  // Both moves arrive in one step, but delta covers only the last one: (330, 340) - (330, 300) =
  // (0, 40). The press position stays where the press began.
  Queue({{'m', {330, 300}}, {'m', {330, 340}}});
  world.Step(1 / 60.f);
  EXPECT_EQ(rec->last.delta, (Vec2{0, 40}));
  EXPECT_EQ(rec->last.pressPosition, (Vec2{300, 300}));
  EXPECT_TRUE(rec->last.dragging);
  EXPECT_EQ(rec->last.pressObject.get(), b);
  EXPECT_EQ(Input::PointerPosition(), (Vec2{330, 340}));

  // B ends at 750, so nothing lies under the release. B still gets the event as the pressed
  // widget, with no hit object.
  Queue({{'u', {800, 1000}}});
  world.Step(1 / 60.f);
  EXPECT_EQ(Input::PointerPosition(), (Vec2{800, 1000}));
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_EQ(rec->last.hitObject.get(), nullptr);

  // A move without a press still moves the pointer.
  Queue({{'m', {10, 20}}});
  world.Step(1 / 60.f);
  EXPECT_EQ(Input::PointerPosition(), (Vec2{10, 20}));
}

TEST_F(RoutingTest, ReleaseIsNotDeliveredToAHiddenPressTarget) {
  Queue({{'d', {300, 300}}});
  world.Step(1 / 60.f);
  // Hiding the pressed widget drops its up event and click, yet the pointer itself must still end
  // as released.
  b->SetActive(false);
  Queue({{'u', {300, 300}}});
  world.Step(1 / 60.f);
  EXPECT_EQ(log, (Log{"B:down"}));
  EXPECT_FALSE(Input::PointerHeld());
}

// Adds a button covering (600, 1000) to (800, 1100), clear of A and B. Its own listener counts the
// clicks, and the world-wide listener notes that count, so heard shows both that the world was
// told and what had run by then.
struct ButtonScene : UiScene {
  ButtonScene() {
    button = Widget("Btn", canvas, {600, 1000, 200, 100}, false)->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    // The world is told after the button's own listeners.
    world.Get<ButtonClicks>().onClick.AddListener([this](Button& b) {
      if (&b == button) heard.push_back(clicks);
    });
  }
  void Click() {
    Queue({{'d', {700, 1050}}, {'u', {700, 1050}}});
    world.Step(1 / 60.f);
  }
  Button* button;
  int clicks = 0;
  std::vector<int> heard;  // the button's click count when the world heard each click
};

class ButtonTest : public ::testing::Test, public ButtonScene {};

TEST(Buttons, ClickRunsListenersWhenInteractable) {
  struct Case {
    const char* name;
    std::function<void(ButtonScene&)> setup;
    int clicks;
    std::vector<int> heard;
  };
  // The heard column checks the order: with a second listener it reads 11, so both had run before
  // the world was told. Clearing the listeners leaves the click itself, which the world hears with
  // a count of 0, while a button that cannot be used is not reported at all.
  const Case cases[] = {
      {"plain click", {}, 1, {1}},
      {"second listener",
       [](ButtonScene& t) { t.button->onClick.AddListener([&t] { t.clicks += 10; }); },
       11,
       {11}},
      {"not interactable", [](ButtonScene& t) { t.button->interactable = false; }, 0, {}},
      {"group not interactable",
       [](ButtonScene& t) { t.canvas->AddComponent<CanvasGroup>()->interactable = false; },
       0,
       {}},
      {"button disabled", [](ButtonScene& t) { t.button->SetEnabled(false); }, 0, {}},
      {"listeners cleared", [](ButtonScene& t) { t.button->onClick.RemoveAllListeners(); }, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonScene scene;
    if (c.setup) c.setup(scene);
    scene.Click();
    EXPECT_EQ(scene.clicks, c.clicks);
    EXPECT_EQ(scene.heard, c.heard);
  }
}

TEST_F(ButtonTest, RemovedListenerStopsAndStateFollowsThePointer) {
  ListenerId extra = button->onClick.AddListener([this] { clicks += 100; });
  Click();
  EXPECT_EQ(clicks, 101);
  EXPECT_TRUE(button->onClick.RemoveListener(extra));
  EXPECT_FALSE(button->onClick.RemoveListener(extra));
  Click();
  EXPECT_EQ(clicks, 102);

  EXPECT_EQ(button->state(), Button::State::Hover);  // the pointer stayed over it
  Queue({{'d', {700, 1050}}});
  world.Step(1 / 60.f);
  EXPECT_EQ(button->state(), Button::State::Pressed);
  EXPECT_EQ(button->TintColor(), button->colors.pressedColor);
  // Letting go away from the button cancels the click, so the count stays at 102.
  Queue({{'m', {100, 1800}}, {'u', {100, 1800}}});
  world.Step(1 / 60.f);
  EXPECT_EQ(button->state(), Button::State::Normal);
  EXPECT_EQ(clicks, 102);
  button->interactable = false;
  EXPECT_EQ(button->state(), Button::State::Disabled);
}

TEST(ListenersTest, ListenerRemovedDuringInvokeIsNotCalled) {
  Listeners<int> l;
  std::vector<int> got;
  // Declared before the first listener so that its lambda can refer to it; the id is filled in
  // before Invoke runs.
  ListenerId second;
  l.AddListener([&](int v) {
    got.push_back(v);
    l.RemoveListener(second);
    l.AddListener([&](int w) { got.push_back(w * 100); });
  });
  second = l.AddListener([&](int v) { got.push_back(-v); });
  // The first listener removes the second before its turn and adds a new one, which waits for the
  // next round. Invoke(2) then gives 2 and 2 * 100 = 200, and the listener added during that round
  // is again not called.
  l.Invoke(1);
  EXPECT_EQ(got, (std::vector<int>{1}));
  l.Invoke(2);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 200}));
}

}  // namespace
