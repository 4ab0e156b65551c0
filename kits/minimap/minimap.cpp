/*
 * Projects world x, z positions into radar pixels around a centre object. Both markers() and
 * walls() take a fresh Frame, whose origin comes from centre(), turn points through Frame::local
 * and scale them by pixelsPerUnit, so the two always line up. Markers beyond the range are pushed
 * out to the rim, while wall lines are cut there.
 */
#include "kits/minimap/minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace minimap {

engine::GameObject* Minimap::centre() const {
  if (engine::GameObject* p = player.get()) return p;
  for (const auto& m : MinimapMarker::listed())
    if (m->kind == MarkerKind::Player) return &m->gameObject();
  return &gameObject();
}

Minimap::Frame Minimap::frame() const {
  const engine::GameObject* c = centre();
  Frame f;
  const glm::vec3 at = c->transform().position();
  f.origin = {at.x, at.z};
  if (rotateWithPlayer) {
    const glm::vec3 forward = c->transform().forward();
    const glm::vec2 flat(forward.x, forward.z);
    // A centre facing straight up or down has no ground direction to normalise, so up stays at
    // world +z.
    if (glm::length(flat) > 1e-6f) f.up = glm::normalize(flat);
  }
  f.right = {f.up.y, -f.up.x};
  // Size 200 and range 25 give 4 pixels per unit; a range of zero gives 0 instead of dividing by
  // it.
  f.pixelsPerUnit = range > 0.0f ? size * 0.5f / range : 0.0f;
  return f;
}

void Minimap::markers(std::vector<Blip>& out) const {
  out.clear();
  const Frame f = frame();
  const float radius = size * 0.5f;
  for (const auto& ref : MinimapMarker::listed()) {
    const MinimapMarker& m = *ref;
    if (!m.gameObject().activeInHierarchy()) continue;
    const glm::vec3 at = m.transform().position();
    const glm::vec2 local = f.local({at.x, at.z});
    const float distance = glm::length(local);
    Blip b;
    b.marker = ref;
    b.kind = m.kind;
    b.colour = m.colour;
    b.colour.a *= m.alpha();
    b.inRange = distance <= range;
    b.position = local * f.pixelsPerUnit;
    // Scaling the unit direction keeps the bearing: 50 units away at range 25 lands at 100 pixels,
    // not 200.
    if (!b.inRange && distance > 0.0f) b.position = local / distance * radius;
    out.push_back(b);
  }
}

namespace {

// Cuts the line a..b to the disc of `radius` round the origin; false when none of it is inside.
bool clipToDisc(glm::vec2& a, glm::vec2& b, float radius) {
  const glm::vec2 d = b - a;
  const float dd = glm::dot(d, d);
  const float r2 = radius * radius;
  if (dd <= 0.0f) return glm::dot(a, a) <= r2;
  // |a + t d| = radius: dd t^2 + 2 (a.d) t + (a.a - r^2) = 0.
  const float half = glm::dot(a, d);
  const float c = glm::dot(a, a) - r2;
  const float disc = half * half - dd * c;
  if (disc < 0.0f) return false;
  const float root = std::sqrt(disc);
  // Clamping to 0..1 stays within the segment. From (-200, 0) to (0, 0) with radius 100, t0 is 0.5
  // and t1 is 1, leaving (-100, 0) to (0, 0).
  const float t0 = std::max((-half - root) / dd, 0.0f);
  const float t1 = std::min((-half + root) / dd, 1.0f);
  if (t0 > t1) return false;
  // b goes first because it is worked out from the uncut a.
  b = a + d * t1;
  a = a + d * t0;
  return true;
}

}  // namespace

void Minimap::walls(std::vector<WallLine>& out) const {
  out.clear();
  const MinimapWalls* shownWalls = MinimapWalls::shown();
  if (!shownWalls || !(range > 0.0f)) return;
  const Frame f = frame();
  const float radius = size * 0.5f;
  for (const MinimapWalls::Segment& s : shownWalls->segments()) {
    WallLine line{f.local(s.a) * f.pixelsPerUnit, f.local(s.b) * f.pixelsPerUnit};
    if (clipToDisc(line.a, line.b, radius)) out.push_back(line);
  }
}

bool removeItem(engine::GameObject& object, bool immediately) {
  MinimapMarker* m = object.getComponentInChildren<MinimapMarker>(true);
  if (!m) return false;
  m->remove(immediately);
  return true;
}

}  // namespace minimap
