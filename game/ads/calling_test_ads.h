// CallingTestAds: a test component that asks the ad manager for a video when its scene starts.
#pragma once

#include "engine/core/component.h"

namespace game {

class CallingTestAds : public engine::Component {
  VM_COMPONENT(CallingTestAds)
 public:
  void start() override;
};

}  // namespace game
