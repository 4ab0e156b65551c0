#include "engine/ui/selectable.h"

namespace engine {

void Selectable::setInteractable(bool on) {
  interactable_ = on;
}

SelectionState Selectable::state() const {
  if (!interactable_) return SelectionState::Disabled;
  if (pressed()) return SelectionState::Pressed;
  if (highlighted()) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::onPointerDown(const PointerEventData&) {
  ++pointersDown_;
}

void Selectable::onPointerUp(const PointerEventData&) {
  if (pointersDown_ > 0) --pointersDown_;
}

void Selectable::onPointerEnter(const PointerEventData&) {
  ++pointersInside_;
}

void Selectable::onPointerExit(const PointerEventData&) {
  if (pointersInside_ > 0) --pointersInside_;
}

// A hidden element gets no further events for the pointers it had, so it forgets them.
void Selectable::onDisable() {
  pointersDown_ = pointersInside_ = 0;
}

}  // namespace engine
