// Ponit: a point marker carrying an Assigned flag, cleared when the scene starts. Nothing in the
// game reads it; it marks places in a level (the spawn point) for tools and later behaviours.
#pragma once

#include "engine/core/component.h"

namespace game {

class Ponit : public engine::Component {
  VM_COMPONENT(Ponit)
 public:
  bool Assigned = false;

  void start() override { Assigned = false; }
};

}  // namespace game
