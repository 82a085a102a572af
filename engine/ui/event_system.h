#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Graphic;

// Routes pointer events to widgets. The front end and the simulator queue them; they are
// delivered in the world's input phase, in queue order.
//
// A press goes to the topmost graphic under the pointer that accepts it. The object that
// took the press receives its release; a click follows when the release is over the same
// click handler; drags go to the drag handler found from the pressed widget, once the
// pointer has moved dragThreshold pixels from where it was pressed.
class EventSystem final : public Service {
 public:
  // Screen pixels, origin bottom-left, on the current world.
  static void QueuePointerDown(Vec2 position, int pointerId = 0);
  static void QueuePointerMove(Vec2 position, int pointerId = 0);
  static void QueuePointerUp(Vec2 position, int pointerId = 0);

  float dragThreshold = 10;  // pixels

  // The topmost graphic that would take a pointer at this position; null for none.
  Graphic* Raycast(Vec2 position) const;
  size_t pendingCount() const { return queue_.size(); }

  void OnPhase(FramePhase p) override;

 private:
  enum class Kind { Down, Move, Up };
  struct Queued {
    Kind kind;
    Vec2 position;
    int pointerId;
  };
  struct Pointer {
    bool down = false;
    bool dragging = false;
    Vec2 position;
    Vec2 pressPosition;
    Ptr<GameObject> hover;  // enter/exit target
    Ptr<GameObject> press;  // got the press; receives the release
    Ptr<GameObject> click;  // click handler found at the press
    Ptr<GameObject> drag;   // drag handler found at the press
  };
  void Enqueue(Kind kind, Vec2 position, int pointerId) {
    queue_.push_back({kind, position, pointerId});
  }
  void Deliver(const Queued& q);
  void Down(Pointer& p, PointerEventData& e);
  void Move(Pointer& p, PointerEventData& e);
  void Up(Pointer& p, PointerEventData& e);
  void UpdateHover(Pointer& p, PointerEventData& e);

  std::vector<Queued> queue_;
  std::unordered_map<int, Pointer> pointers_;
};

}  // namespace engine
