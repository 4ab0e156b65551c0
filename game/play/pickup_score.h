// PickupScore: a coin pickup. The player's touch pays one pickup through the scene's ScoreScript
// and takes the pickup out of the scene; anything else passing through changes nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

class PickupScore : public engine::Component {
  VM_COMPONENT(PickupScore)
 public:
  // Raised once, when the player takes the pickup (the scene plays the coin sound on it).
  engine::Event onTaken;

  void onTriggerEnter(engine::Collider& other) override;

  bool taken() const { return taken_; }

 private:
  // The removal waits for the end of the frame; until then a second contact in a later fixed
  // step of the same frame (another collider of the player) must not pay again.
  bool taken_ = false;
};

}  // namespace game
