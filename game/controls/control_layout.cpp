#include "game/controls/control_layout.h"

#include "engine/store/prefs.h"

namespace game {

void ControlLayout::restore() {
  // Compared exactly: "True" or an empty string leave the control where the scene put it.
  if (engine::Prefs::getString(keys_->flag) != kCustomizedFlag) return;
  ButtonPosition = {engine::Prefs::getFloat(keys_->x), engine::Prefs::getFloat(keys_->y),
                    engine::Prefs::getFloat(keys_->z)};
  if (engine::GameObject* o = object_.get())
    o->transform().setPosition({ButtonPosition[0], ButtonPosition[1], ButtonPosition[2]});
}

}  // namespace game
