// textoffscript: hides one message 0.8 seconds of game time after the play scene starts (a
// start-of-level banner), once per scene load. The count begins when the component starts: a
// scene that creates it switched off (the play scene, until the briefing closes) starts it by
// switching it on.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace game {

class textoffscript : public engine::Component {
  VM_COMPONENT(textoffscript)
 public:
  static void methods(engine::MethodTable<textoffscript>& t) {
    t.add("txtoff", &textoffscript::txtoff);
  }

  static constexpr float kSecondsShown = 0.8f;

  engine::Ref<engine::GameObject> txt;  // the message to hide

  // Set when the object is created.
  static engine::Ref<textoffscript> instance;

  void awake() override;
  void start() override;
  engine::Routine txtoff();
};

}  // namespace game
