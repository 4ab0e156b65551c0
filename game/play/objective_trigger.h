// ObjectiveTrigger: a trigger zone of a level (the vehicle, the planting point, a goal) that
// raises `onReached` each time the player's collider enters it. Scenes bind the level's
// MissionAI.MissionDone to it by name.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

class ObjectiveTrigger : public engine::Component {
  VM_COMPONENT(ObjectiveTrigger)
 public:
  engine::Event onReached;

  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
