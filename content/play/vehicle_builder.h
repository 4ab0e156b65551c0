// The vehicle builder: the vehicle 'V' of the vehicle mission, complete: the trigger zone that is
// the objective's carSpecialCollider (it reports the mission done and receives "Action"), the
// car's body and its four spinning wheels, and its beacon and radar icon.
#pragma once

#include "content/level_file.h"
#include "content/play/play_context.h"

namespace content {

struct Vehicle {
  engine::GameObject* object = nullptr;
  engine::GameObject* body = nullptr;  // carries the wheels
};

Vehicle buildVehicle(const LevelContext& level, const Placement& at);

}  // namespace content
