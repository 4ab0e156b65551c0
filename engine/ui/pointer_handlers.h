// Interfaces a component implements (besides Component) to receive UI events from the event
// system. A press goes to the first object, walking up from the element hit, that has an active,
// enabled component implementing the handler; every such component on that object is called.
//
// Order for one press: pointer-down; (begin-drag, drag...) when it moves past the drag threshold;
// pointer-up on release (to the object that got pointer-down, wherever the pointer is); click
// when released over the same object that was pressed and no other object took the drag;
// end-drag. Enter/exit follow the element under the pointer (a finger exits when lifted).
#pragma once

#include "engine/ui/pointer_event_data.h"

namespace engine {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void onPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void onPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void onPointerClick(const PointerEventData& data) = 0;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void onPointerEnter(const PointerEventData& data) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void onPointerExit(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void onBeginDrag(const PointerEventData& data) = 0;
};

// The drag target of a press is the first object up from the element hit with a drag handler.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void onDrag(const PointerEventData& data) = 0;
  // False: the drag begins with the first movement (an on-screen stick), not after the threshold.
  virtual bool useDragThreshold() const { return true; }
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void onEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
