// KeepAcrossScenes: keeps the first object that carries it alive for the whole run; every later
// one (a second object, or the same object when its scene is loaded again) removes itself.
#pragma once

#include "engine/core/component.h"

namespace game {

class KeepAcrossScenes : public engine::Component {
  VM_COMPONENT(KeepAcrossScenes)
 public:
  // Set once the first object has been kept; never cleared during a run. The flag belongs to the
  // running engine, so each run (each test's engine) starts with it clear.
  static bool created();

  void awake() override;
};

}  // namespace game
