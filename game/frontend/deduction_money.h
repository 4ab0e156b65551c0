// DeductionMoney: the weapon shop's till. A buy button passes its weapon's price; with the weapon
// panel on screen and enough coins the price is paid and the weapon recorded as owned. Every frame
// it notes whether the panel is visible and puts a balance at or below 0 back to 0.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class DeductionMoney : public engine::Component {
  VM_COMPONENT(DeductionMoney)
 public:
  static void methods(engine::MethodTable<DeductionMoney>& t);

  bool isGunPanel = false;  // whether GunPanel was visible at this frame's update
  engine::Ref<engine::GameObject> GunPanel;

  void update() override;
  void DeductCoin(int value);

 private:
  int coin = 0;  // working copy of the balance during a purchase
};

}  // namespace game
