/*
 * Starts a routine by its registered name; it waits out the delay, then hides txt if it is still
 * there.
 */
#include "game/play/textoffscript.h"

namespace game {

engine::Ref<textoffscript> textoffscript::instance;

void textoffscript::awake() {
  instance = this;
}

void textoffscript::start() {
  startRoutine("txtoff");
}

engine::Routine textoffscript::txtoff() {
  co_await engine::WaitForSeconds{kSecondsShown};
  if (engine::GameObject* t = txt.get()) t->setActive(false);
}

}  // namespace game
