#pragma once
#include "engine/core/object.h"
#include "engine/math/vec.h"

namespace engine {

class GameObject;

// What a pointer handler is told. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;
  Vec2 delta;          // movement since this pointer's previous event
  Vec2 pressPosition;  // where the current press began
  bool dragging = false;
  Ptr<GameObject> hitObject;    // the widget under the pointer for this event, if any
  Ptr<GameObject> pressObject;  // the object that took the current press, if any
};

// Components implement these to receive pointer events. An event goes to the first object,
// from the widget hit upwards through its parents, that has an enabled component with the
// interface; every such component on that object receives it.
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
