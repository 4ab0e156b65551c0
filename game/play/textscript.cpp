#include "game/play/textscript.h"

namespace game {

void textscript::onEnable() {
  // A routine ends once the engine sees its object hidden, but an object hidden and shown again
  // within one frame keeps it; stop it here so every showing counts afresh.
  stopRoutine("Textw8");
  startRoutine(hideAfterWait(), "Textw8");
}

engine::Routine textscript::hideAfterWait() {
  co_await engine::WaitForSeconds{timew8};
  for (;;) {
    Textw8();
    co_await engine::NextFrame{};
  }
}

void textscript::Textw8() {
  if (engine::GameObject* t = txtimage.get()) t->setActive(false);
  if (engine::GameObject* p = parent.get()) p->setActive(false);
}

}  // namespace game
