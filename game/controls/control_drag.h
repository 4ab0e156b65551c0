// The editor side of the control layout: sits on a draggable preview in a customization panel.
// Every drag event puts the preview's pivot under the engine's primary pointer and stores the
// object field's position at once; the store flushes on its own, so there is no save step.
#pragma once

#include "engine/core/method_table.h"
#include "engine/ui/pointer_handlers.h"
#include "game/controls/control_layout.h"

namespace game {

class ControlDrag : public ControlLayout,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
 public:
  static void methods(engine::MethodTable<ControlDrag>& t) {
    t.add("SetKey", &ControlDrag::SetKey);
  }

  // Puts the stored position back onto the object field (see ControlLayout::restore); runs at
  // start and every frame, so the preview shows the layout the play scene will use.
  void SetKey();

  void start() override { SetKey(); }
  void update() override { SetKey(); }

  // The event data is not used: the preview follows Input::mousePosition(), the primary pointer
  // (the mouse, or the longest-held finger), even when another finger started the drag.
  void onDrag(const engine::PointerEventData& data) override;
  // The preview let go: dropped over another preview of its panel, or partly off the safe area,
  // it moves to the nearest free place inside it, and that place is stored as a drag stores it.
  void onEndDrag(const engine::PointerEventData& data) override;
  void onDisable() override;

 protected:
  using ControlLayout::ControlLayout;
  ControlDrag(const ControlDrag&) = default;
  bool isPreview() const override { return true; }

 private:
  // Writes the flag and the object field's position, as every drag event does.
  void store(engine::GameObject& stored);

  bool warnedNoObject_ = false;
};

}  // namespace game
