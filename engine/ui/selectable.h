// Base of the interactive UI elements: interactable or not, and the visual state (normal,
// highlighted under a pointer, pressed, disabled) that the renderer draws. A non-interactable
// element still catches pointers (it blocks what is beneath) but reacts to none.
#pragma once

#include <cstdint>

#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  SelectionState state() const;
  // A pointer that went down on it is still down and over it.
  bool pressed() const { return interactable_ && pointersDown_ > 0 && pointersInside_ > 0; }
  bool highlighted() const { return interactable_ && pointersInside_ > 0; }

  void onPointerDown(const PointerEventData& data) override;
  void onPointerUp(const PointerEventData& data) override;
  void onPointerEnter(const PointerEventData& data) override;
  void onPointerExit(const PointerEventData& data) override;
  void onDisable() override;

 protected:
  Selectable() = default;
  Selectable(const Selectable& o) : Component(o), interactable_(o.interactable_) {}

 private:
  bool interactable_ = true;
  int pointersDown_ = 0;    // pointers pressed on it and not yet released
  int pointersInside_ = 0;  // pointers over it
};

}  // namespace engine
