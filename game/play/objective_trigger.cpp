#include "game/play/objective_trigger.h"

#include "engine/physics/collider.h"
#include "game/play/tags.h"

namespace game {

void ObjectiveTrigger::onTriggerEnter(engine::Collider& other) {
  // Enemies, soldiers and loose pieces pass through without reaching the objective.
  if (other.gameObject().compareTag(kPlayerTag)) onReached.invoke();
}

}  // namespace game
