/*
 * Runs the shared restore step whenever GetKey is called, by start, update or name.
 */
#include "game/controls/control_drop.h"

namespace game {

void ControlDrop::GetKey() {
  restore();
}

}  // namespace game
