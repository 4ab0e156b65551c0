// Where the player hears from: put on the camera object, it hands the audio system its object's
// world position and orientation at the end of every frame (after the look has turned it), so the
// plays of the next frame's spatial sources are panned by the view. Switched off, it takes the
// pose away and placed sounds are heard in the middle again.
#pragma once

#include "engine/core/component.h"

namespace engine {

class AudioEars final : public Component {
  VM_COMPONENT(AudioEars)

 public:
  void onEnable() override { lateUpdate(); }
  void lateUpdate() override;
  void onDisable() override;
};

}  // namespace engine
