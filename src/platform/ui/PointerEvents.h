#pragma once
// Pointer events of the UI. A component that wants one inherits Component and the handler
// interface; the event system sends each event to the components of the first object, going up
// from the element under the pointer, that implement the interface.
#include "platform/core/Math.h"

namespace hl {

class GameObject;

// Positions in screen pixels, origin at the bottom-left corner, y up (a window host flips its
// top-left coordinates before feeding them in).
struct PointerEventData {
    Vector2 position{0, 0};
    Vector2 delta{0, 0};            // movement since the pointer's previous event
    Vector2 pressPosition{0, 0};    // where the pointer went down
    bool dragging = false;          // a drag has begun (moved past the threshold)
    GameObject* pressed = nullptr;  // the element hit at the press; valid during the call only
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent at release to the handler found from the element pressed, wherever the pointer is then.
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Sent at release when no drag began and the pointer is still over the same click handler.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace hl
