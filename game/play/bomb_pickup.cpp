#include "game/play/bomb_pickup.h"

#include "engine/physics/collider.h"
#include "game/play/objective_trigger.h"
#include "game/play/tags.h"

namespace game {

void BombPickup::onTriggerEnter(engine::Collider& other) {
  if (carrier_ || !other.gameObject().compareTag(kPlayerTag)) return;
  carrier_ = engine::Ref<engine::GameObject>(&other.gameObject());
  if (ObjectiveTrigger* zone = plantingZone.get()) zone->setEnabled(true);
}

void BombPickup::lateUpdate() {
  // Followed rather than re-parented: nothing changes parents in the middle of a pass.
  if (engine::GameObject* c = carrier_.get())
    transform().setPosition(c->transform().position() + carryOffset);
}

}  // namespace game
