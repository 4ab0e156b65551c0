// Draws the radar: the walls around the centre as rows of small dots, then one image per marker
// the Minimap lists (the player's own in the middle, the enemies and objectives around it), placed
// every frame from the minimap's positions and coloured as their markers, so the renderer shows
// the radar like any other UI. The goal, the vehicle and the planting point wear icons of their
// own shape; the rest are dots. Sits on the Minimap's object, whose rectangle is the radar; the
// images are its children, made as they are needed (a few up front) and hidden when fewer are
// wanted, so a frame makes no new objects once the radar has shown its busiest view.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/sprite.h"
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
  float objectiveBlipSize = 18.0f;  // the goal, vehicle and planting point icons
  // Markers beyond the range sit on the rim, the plain dots dimmed by this factor.
  float outOfRangeAlpha = 0.5f;
  float wallDotSize = 3.0f;     // pixels
  float wallDotSpacing = 4.0f;  // pixels between dot centres along a wall
  glm::vec4 wallColour{0.85f, 0.90f, 1.0f, 0.55f};

  // Blip images currently shown.
  int shown() const { return shown_; }
  const std::vector<engine::Ref<engine::GameObject>>& blipObjects() const { return images_; }
  // Wall dots currently shown.
  int wallDotsShown() const { return wallDotsShown_; }

  // The icon a marker of `kind` wears: an empty sprite for a plain dot.
  static const engine::Sprite& icon(MarkerKind kind);

  void start() override;
  void lateUpdate() override;

 private:
  void grow(std::size_t count);
  void growWalls(std::size_t count);
  void drawWalls(const Minimap& map);

  std::vector<Minimap::Blip> blips_;
  std::vector<Minimap::WallLine> walls_;
  std::vector<engine::Ref<engine::GameObject>> images_;
  std::vector<engine::Ref<engine::GameObject>> wallDots_;
  engine::Ref<engine::GameObject> wallLayer_;
  int shown_ = 0;
  int wallDotsShown_ = 0;
};

}  // namespace minimap
