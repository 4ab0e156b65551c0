// PanelToggle: shows or hides one panel from a button, for screen wiring that belongs to no
// screen's own handlers (the main menu's exit confirmation).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class PanelToggle : public engine::Component {
  VM_COMPONENT(PanelToggle)
 public:
  static void methods(engine::MethodTable<PanelToggle>& t) {
    t.add("Show", &PanelToggle::Show);
    t.add("Hide", &PanelToggle::Hide);
  }

  engine::Ref<engine::GameObject> panel;

  void Show() {
    if (engine::GameObject* p = panel.get()) p->setActive(true);
  }
  void Hide() {
    if (engine::GameObject* p = panel.get()) p->setActive(false);
  }
};

}  // namespace game
