// The radar: shows the listed markers around a centre object (the player), within a range, on a
// square of `size` pixels. It computes where each marker stands; drawing is the renderer's job.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "kits/minimap/minimap_marker.h"
#include "kits/minimap/minimap_walls.h"

namespace engine {
class GameObject;
}

namespace minimap {

class Minimap : public engine::Component {
  VM_COMPONENT(Minimap)

 public:
  // World units from the centre to the radar's rim.
  float range = 25.0f;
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

  // A stretch of the shown walls in radar pixels (+y up), cut to the radar's range.
  struct WallLine {
    glm::vec2 a{0.0f};
    glm::vec2 b{0.0f};
  };

  // Fills `out` (cleared first, capacity kept) with every listed marker on an active object.
  void markers(std::vector<Blip>& out) const;
  // Fills `out` (cleared first, capacity kept) with the parts of the listed walls' segments
  // within the range, turned like the markers and cut at the rim; none without listed walls.
  void walls(std::vector<WallLine>& out) const;
  engine::GameObject* centre() const;

 private:
  // The radar's axes this frame: where the centre stands, which way is up on the radar (its
  // forward, or world +z), and how many pixels a world unit takes.
  struct Frame {
    glm::vec2 origin{0.0f};
    glm::vec2 up{0.0f, 1.0f};
    glm::vec2 right{1.0f, 0.0f};
    float pixelsPerUnit = 0.0f;
    glm::vec2 local(glm::vec2 world) const {
      const glm::vec2 d = world - origin;
      return {glm::dot(d, right), glm::dot(d, up)};
    }
  };
  Frame frame() const;
};

// Removes the marker of `object` (or of its first child that has one): at once when
// `immediately`, so it is no longer listed in this same frame; else after its fade. False when the
// object has no marker.
bool removeItem(engine::GameObject& object, bool immediately);

}  // namespace minimap
