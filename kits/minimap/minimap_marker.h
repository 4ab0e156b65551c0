// The mark a tracked object (the player, an enemy, an objective) leaves on the radar. Markers of
// active objects are listed while switched on; removing one takes it off the radar at once, or
// after a short fade.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace minimap {

// The objective kinds (goal, vehicle, planting point) each have an icon of their own on the radar;
// the rest are plain dots.
enum class MarkerKind : std::uint8_t { Player, Enemy, Objective, Goal, Vehicle, PlantingPoint };

class MinimapMarker : public engine::Component {
  VM_COMPONENT(MinimapMarker)

 public:
  MarkerKind kind = MarkerKind::Enemy;
  glm::vec4 colour{1.0f, 0.2f, 0.2f, 1.0f};
  // Seconds of scaled time a gradual removal takes to fade the marker out.
  float fadeSeconds = 0.5f;

  // 1 while shown; falls to 0 during a gradual removal.
  float alpha() const { return alpha_; }
  bool removing() const { return fading_; }
  // Takes the marker off the radar now (it is listed no more) and destroys the component at the
  // end of the frame; or, not immediately, fades it out first.
  void remove(bool immediately);

  // Every listed marker, in the order they were switched on.
  static const std::vector<engine::Ref<MinimapMarker>>& listed();

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void unlist();

  float alpha_ = 1.0f;
  bool fading_ = false;
  bool removed_ = false;
};

}  // namespace minimap
