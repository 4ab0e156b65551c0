// LoadingScene: the direct loader. When its scene starts it opens the play scene at once (behind
// the busy indicator) and asks for a video ad.
#pragma once

#include "engine/core/component.h"

namespace game {

class LoadingScene : public engine::Component {
  VM_COMPONENT(LoadingScene)
 public:
  void start() override;
};

}  // namespace game
