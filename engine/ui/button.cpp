#include "engine/ui/button.h"

namespace engine {

void Button::onPointerClick(const PointerEventData&) {
  // Switched off or hidden between press and release: no click.
  if (!interactable() || !isActiveAndEnabled()) return;
  onClick.invoke();
}

}  // namespace engine
