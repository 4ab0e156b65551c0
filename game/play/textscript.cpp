/*
 * Measures game time from the moment of enabling, so each re-enable restarts the count, and hides
 * prompt and panel once timew8 seconds have passed.
 */
#include "game/play/textscript.h"

#include "engine/core/time.h"

namespace game {

void textscript::onEnable() {
  shownAt_ = engine::Time::timeAsDouble();
}

void textscript::update() {
  if (engine::Time::timeAsDouble() - shownAt_ >= static_cast<double>(timew8)) Textw8();
}

void textscript::Textw8() {
  if (engine::GameObject* t = txtimage.get()) t->setActive(false);
  if (engine::GameObject* p = parent.get()) p->setActive(false);
}

}  // namespace game
