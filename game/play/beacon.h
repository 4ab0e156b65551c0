// Beacon: the column of light over an objective (the goal, the vehicle, the planting point) that
// shows where it is from anywhere in the level. It breathes: its glow swells and fades gently.
// A beacon given the bomb's mission goes out once the bomb is planted, as the point is done with.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class MissionAI;

class Beacon : public engine::Component {
  VM_COMPONENT(Beacon)
 public:
  engine::Ref<engine::MeshRenderer> glow;  // the wide translucent column that pulses
  float period = 1.8f;                     // seconds of one breath
  float minAlpha = 0.25f;
  float maxAlpha = 0.5f;
  float width = 1.0f;  // the glow's width at the top of a breath; it narrows to 85 % of it
  // When set: the beacon hides once this mission's bomb sequence has begun.
  engine::Ref<MissionAI> hideOncePlanted;

  void update() override;
};

}  // namespace game
