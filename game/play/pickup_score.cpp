/*
 * Latches the first player contact, then pays, raises onTaken and requests removal; without a
 * ScoreScript the event and the removal still happen.
 */
#include "game/play/pickup_score.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/play/score_script.h"
#include "game/play/tags.h"

namespace game {

void PickupScore::onTriggerEnter(engine::Collider& other) {
  if (taken_ || !other.gameObject().compareTag(kPlayerTag)) return;
  taken_ = true;
  if (ScoreScript* coins = ScoreScript::instance.get()) coins->NewRandomObject();
  onTaken.invoke();
  engine::destroy(gameObject());
}

}  // namespace game
