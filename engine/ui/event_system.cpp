/*
 * Turns queued pointer events into handler calls on the objects under the pointer. In the Input
 * phase each event updates its pointer's record and the shared InputState, then goes to Down, Move
 * or Up. These search the draw list from the top for a hit and climb the hierarchy to the nearest
 * handler. The press, click and drag targets chosen at Down stay fixed until Up clears them,
 * wherever the pointer goes in between.
 */
#include "engine/ui/event_system.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {
template <class I>
bool Handles(const GameObject* o) {
  // A disabled handler does not count, so the search carries on to the ancestors.
  for (auto& c : o->components())
    if (c->Is<I>() && c->isActiveAndEnabled()) return true;
  return false;
}

// The first object from `start` upwards that handles I.
template <class I>
GameObject* FindHandler(GameObject* start) {
  for (GameObject* o = start; o; o = o->parentObject())
    if (Handles<I>(o)) return o;
  return nullptr;
}

// Calls every enabled I on `target`; handlers destroyed by an earlier one are skipped.
template <class I, class F>
bool Execute(GameObject* target, F call) {
  if (!target) return false;
  // The handlers are gathered first because a call may add or remove components on the object
  // being looped over.
  std::vector<Ptr<Component>> found;
  for (auto& c : target->components())
    if (c->Is<I>()) found.emplace_back(c.get());
  bool any = false;
  for (Ptr<Component>& pc : found) {
    Component* c = pc.get();
    // Checked right before each call, so a handler can also switch off a later one.
    if (!c || !c->isActiveAndEnabled()) continue;
    call(*c->As<I>());
    any = true;
  }
  return any;
}

GameObject* ObjectOf(Graphic* g) {
  return g ? g->gameObject() : nullptr;
}
}  // namespace

void EventSystem::QueuePointerDown(Vec2 position, int pointerId) {
  World::Current().Get<EventSystem>().Enqueue(Kind::Down, position, pointerId);
}
void EventSystem::QueuePointerMove(Vec2 position, int pointerId) {
  World::Current().Get<EventSystem>().Enqueue(Kind::Move, position, pointerId);
}
void EventSystem::QueuePointerUp(Vec2 position, int pointerId) {
  World::Current().Get<EventSystem>().Enqueue(Kind::Up, position, pointerId);
}

Graphic* EventSystem::Raycast(Vec2 position) const {
  const std::vector<Graphic*>& list = GraphicsInDrawOrder(World::Current());
  // The list runs from bottom to top, so reading it backwards finds the topmost graphic first.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->AcceptsPointerAt(position)) return *it;
  return nullptr;
}

void EventSystem::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Input || queue_.empty()) return;
  std::vector<Queued> batch;
  batch.swap(queue_);  // events queued by handlers wait for the next frame
  for (const Queued& q : batch) Deliver(q);
}

void EventSystem::Deliver(const Queued& q) {
  Pointer& p = pointers_[q.pointerId];
  PointerEventData e;
  e.pointerId = q.pointerId;
  e.position = q.position;
  // A press starts a new gesture: no movement yet.
  e.delta = q.kind == Kind::Down ? Vec2{} : q.position - p.position;
  // Overwritten only now because the delta above needs the previous position.
  p.position = q.position;

  InputState& input = World::Current().Get<InputState>();
  input.pointerPosition = q.position;

  switch (q.kind) {
    case Kind::Down:
      if (p.down) {  // a press without its release: finish the old one here first
        // Up fills in its event, so it works on a copy and Down starts with a fresh one.
        PointerEventData release = e;
        Up(p, release);
      }
      Down(p, e);
      break;
    case Kind::Move:
      Move(p, e);
      break;
    case Kind::Up:
      Up(p, e);
      break;
  }
  // Held means that at least one pointer is down. It is worked out after the dispatch, so handlers
  // of this event still see the earlier value, while the position is already new.
  bool held = false;
  for (auto& [id, ptr] : pointers_) held = held || ptr.down;
  input.pointerHeld = held;
}

void EventSystem::UpdateHover(Pointer& p, PointerEventData& e) {
  GameObject* now = e.hitObject.get();
  GameObject* before = p.hover.get();
  // The hit objects are compared, not their handlers: moving between two graphics under one button
  // sends that button an exit and then an enter.
  if (now == before) return;
  Execute<IPointerExitHandler>(FindHandler<IPointerExitHandler>(before),
                               [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  p.hover = now;
  Execute<IPointerEnterHandler>(FindHandler<IPointerEnterHandler>(now),
                                [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void EventSystem::Down(Pointer& p, PointerEventData& e) {
  GameObject* hit = ObjectOf(Raycast(e.position));
  e.hitObject = hit;
  e.pressPosition = e.position;
  // Hover is settled before the press, so a touch with no earlier move still delivers enter before
  // down.
  UpdateHover(p, e);
  p.down = true;
  p.dragging = false;
  p.pressPosition = e.position;
  GameObject* press = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  // Without a down handler the click handler's object stands in as the pressed object, though it
  // gets no down call.
  p.press = press ? press : click;
  p.click = click;
  p.drag = FindHandler<IDragHandler>(hit);
  e.pressObject = p.press;
  Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(Pointer& p, PointerEventData& e) {
  e.hitObject = ObjectOf(Raycast(e.position));
  e.pressPosition = p.pressPosition;
  e.pressObject = p.press;
  UpdateHover(p, e);
  if (!p.down || !p.drag) return;
  if (!p.dragging) {
    // The threshold only guards the start: once dragging, the pointer may return close to the
    // press point and still send drags. The move that crosses it sends both the begin and a first
    // drag.
    if (Vec2::Distance(e.position, p.pressPosition) < dragThreshold) return;
    p.dragging = true;
    e.dragging = true;
    Execute<IBeginDragHandler>(p.drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
  }
  e.dragging = true;
  Execute<IDragHandler>(p.drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Up(Pointer& p, PointerEventData& e) {
  // A release without a press is ignored, so a repeated one cannot click twice.
  if (!p.down) return;
  GameObject* hit = ObjectOf(Raycast(e.position));
  e.hitObject = hit;
  e.pressPosition = p.pressPosition;
  e.pressObject = p.press;
  e.dragging = p.dragging;
  p.down = false;
  Execute<IPointerUpHandler>(p.press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  // The release must resolve to the same click handler, not the same graphic: pressing a button's
  // label and releasing on its icon clicks. The first test keeps two missing handlers from
  // matching, and a drag in between does not cancel the click.
  if (p.click && FindHandler<IPointerClickHandler>(hit) == p.click.get())
    Execute<IPointerClickHandler>(p.click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  if (p.dragging) Execute<IEndDragHandler>(p.drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  p.dragging = false;
  p.press.reset();
  p.click.reset();
  p.drag.reset();
  // Hover changes last, so a button hears of its release and click before any exit.
  UpdateHover(p, e);
}

}  // namespace engine
