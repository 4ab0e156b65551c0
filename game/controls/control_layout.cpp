#include "game/controls/control_layout.h"

#include "engine/store/prefs.h"

namespace game {

void ControlLayout::restore() {
  // Compared exactly: "True" or an empty string leave the control where the scene put it.
  if (engine::Prefs::get(keys_->flag) != kCustomizedFlag) return;
  ButtonPosition = {engine::Prefs::get(keys_->x), engine::Prefs::get(keys_->y),
                    engine::Prefs::get(keys_->z)};
  if (engine::GameObject* o = object_.get())
    o->transform().setPosition({ButtonPosition[0], ButtonPosition[1], ButtonPosition[2]});
}

}  // namespace game
