// Draws the radar: one small image per marker the Minimap lists (the player's own in the middle,
// the enemies around it), placed every frame from the minimap's blip positions and coloured as
// their markers, so the renderer shows the radar like any other UI. Sits on the Minimap's object,
// whose rectangle is the radar; the images are its children, made as they are needed and hidden
// when fewer are listed.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "kits/minimap/minimap.h"

namespace engine {
class GameObject;
}

namespace minimap {

class MinimapView : public engine::Component {
  VM_COMPONENT(MinimapView)

 public:
  float playerBlipSize = 14.0f;  // pixels
  float blipSize = 10.0f;
  // Markers beyond the range sit on the rim, dimmed by this factor.
  float outOfRangeAlpha = 0.5f;

  // Blip images currently shown.
  int shown() const { return shown_; }
  const std::vector<engine::Ref<engine::GameObject>>& blipObjects() const { return images_; }

  void start() override;
  void lateUpdate() override;

 private:
  void grow(std::size_t count);

  std::vector<Minimap::Blip> blips_;
  std::vector<engine::Ref<engine::GameObject>> images_;
  int shown_ = 0;
};

}  // namespace minimap
