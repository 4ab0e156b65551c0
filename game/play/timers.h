// Timers: a countdown that feeds the statistics board's time displays and loses the level when it
// falls below zero. Which levels carry it, and from how many seconds, is scene data.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace game {

class Timers : public engine::Component {
  VM_COMPONENT(Timers)
 public:
  static void methods(engine::MethodTable<Timers>& t);

  int timess = 120;  // seconds left
  engine::Ref<engine::Text> Timess;

  void start() override;
  // Shows the seconds left; below zero, stops the count and asks for game over. Once the level
  // is won or lost the count stops and the displays keep the time it ended with.
  void update() override;
  // Forever: one second of game time, then one second less.
  engine::Routine LooseTime();
};

}  // namespace game
