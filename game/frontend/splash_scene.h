// SplashScene: the first screen of the run. Shows the busy indicator and opens the main menu after
// three seconds of game time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class SplashScene : public engine::Component {
  VM_COMPONENT(SplashScene)
 public:
  static constexpr float kSplashSeconds = 3.0f;

  static void methods(engine::MethodTable<SplashScene>& t);

  void start() override;
  engine::Routine lateStart();
};

}  // namespace game
