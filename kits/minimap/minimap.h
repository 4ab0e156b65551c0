// The radar: shows the listed markers around a centre object (the player), within a range, on a
// square of `size` pixels. It computes where each marker stands; drawing is the renderer's job.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "kits/minimap/minimap_marker.h"

namespace engine {
class GameObject;
}

namespace minimap {

class Minimap : public engine::Component {
  VM_COMPONENT(Minimap)

 public:
  // World units from the centre to the radar's rim.
  float range = 50.0f;
  // Width and height of the radar on screen, in pixels.
  float size = 200.0f;
  // Turn the radar with the centre object, so its forward points up.
  bool rotateWithPlayer = true;
  // The centre; empty: the object of the first player marker, else the radar's own object.
  engine::Ref<engine::GameObject> player;

  struct Blip {
    engine::Ref<MinimapMarker> marker;
    MarkerKind kind = MarkerKind::Enemy;
    glm::vec4 colour{1.0f};  // the marker's colour, alpha multiplied by its fade
    // Pixels from the radar's centre, +y up; a marker out of range sits on the rim.
    glm::vec2 position{0.0f};
    bool inRange = false;
  };

  // Fills `out` (cleared first, capacity kept) with every listed marker on an active object.
  void markers(std::vector<Blip>& out) const;
  engine::GameObject* centre() const;
};

// Removes the marker of `object` (or of its first child that has one): at once when
// `immediately`, so it is no longer listed in this same frame; else after its fade. False when the
// object has no marker.
bool removeItem(engine::GameObject& object, bool immediately);

}  // namespace minimap
