// A push button: a click (press and release over it) calls onClick while it is interactable and
// active. Scene builders bind handlers by name, with an argument where the handler takes one
// (an index, an amount): `button.onClick.bind(screen, "btnSelect", 5)`.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
  VM_COMPONENT(Button)
 public:
  Event onClick;

  void onPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
