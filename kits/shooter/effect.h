// A short-lived sight: a muzzle flash, a bullet's impact, a blast. From the moment it is shown it
// lives `seconds` of game time, growing from its scale to `growTo` times it and fading its meshes
// out, then hides itself (an effect kept for reuse) or leaves the scene (a copy, once the sound on
// its object, if any, has ended).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {
class MeshRenderer;
}

namespace shooter {

class Effect : public engine::Component {
  VM_COMPONENT(Effect)

 public:
  float seconds = 0.5f;
  float growTo = 1.0f;
  bool fade = true;
  // Copies leave the scene when done; a reused effect is only hidden.
  bool destroyWhenDone = true;

  // Shows the effect at `position` and starts it again (for a reused one).
  void play(glm::vec3 position);
  float age() const;

  void onEnable() override;
  void update() override;

 private:
  void apply(float t);

  double startedAt_ = 0.0;
  glm::vec3 baseScale_{1.0f};
  bool baseKnown_ = false;
  bool hidden_ = false;  // a finished copy waiting for its sound to end
  std::vector<glm::vec4> baseColours_;
};

}  // namespace shooter
