/*
 * Turns the world positions of listed markers into pixel positions on the radar. Each call picks a
 * centre, builds the radar's right and up axes on the ground plane, projects every active marker's
 * offset onto them and scales the result. Height plays no part.
 */
#include "kits/minimap/minimap.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace minimap {

engine::GameObject* Minimap::centre() const {
  if (engine::GameObject* p = player.get()) return p;
  for (const auto& m : MinimapMarker::listed())
    if (m->kind == MarkerKind::Player) return &m->gameObject();
  return &gameObject();
}

void Minimap::markers(std::vector<Blip>& out) const {
  out.clear();
  const engine::GameObject* c = centre();
  const glm::vec3 origin = c->transform().position();
  // Radar axes on the ground plane: up is the centre's forward (or world +Z), right beside it.
  glm::vec2 up(0.0f, 1.0f);
  if (rotateWithPlayer) {
    const glm::vec3 f = c->transform().forward();
    const glm::vec2 flat(f.x, f.z);
    if (glm::length(flat) > 1e-6f) up = glm::normalize(flat);
  }
  // A quarter turn clockwise seen from above: up (0, 1) gives right (1, 0).
  const glm::vec2 right(up.y, -up.x);
  const float radius = size * 0.5f;
  // With size 200 and range 50 this is 2 pixels per unit, so a marker 30 units ahead lands at (0,
  // 60).
  const float pixelsPerUnit = range > 0.0f ? radius / range : 0.0f;

  for (const auto& ref : MinimapMarker::listed()) {
    const MinimapMarker& m = *ref;
    if (!m.gameObject().activeInHierarchy()) continue;
    const glm::vec3 d3 = m.transform().position() - origin;
    const glm::vec2 d(d3.x, d3.z);
    const glm::vec2 local(glm::dot(d, right), glm::dot(d, up));
    const float distance = glm::length(local);
    Blip b;
    b.marker = ref;
    b.kind = m.kind;
    b.colour = m.colour;
    b.colour.a *= m.alpha();
    b.inRange = distance <= range;
    b.position = local * pixelsPerUnit;
    // Keeps the direction but shortens the offset to the rim: 80 units away still gives 100
    // pixels.
    if (!b.inRange && distance > 0.0f) b.position = local / distance * radius;
    out.push_back(b);
  }
}

bool removeItem(engine::GameObject& object, bool immediately) {
  MinimapMarker* m = object.getComponentInChildren<MinimapMarker>(true);
  if (!m) return false;
  m->remove(immediately);
  return true;
}

}  // namespace minimap
