#include "kits/minimap/minimap_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace minimap {

namespace {

// Enough for a busy level without making images mid-game: the shipped levels show at most about
// 430 wall dots at once where the bot goes.
constexpr std::size_t kInitialBlips = 32;
constexpr std::size_t kInitialWallDots = 480;
constexpr int kIconPixels = 32;

// A white icon with soft edges, tinted by the marker's colour when drawn: `inside` gives the
// signed distance (in icon pixels, negative inside) of a point from the shape's edge, measured
// from the icon's centre. The shapes keep within the inscribed circle, as a small square image is
// drawn round.
template <class Shape>
engine::Sprite makeIcon(std::string name, Shape inside) {
  std::vector<std::uint8_t> rgba(std::size_t(kIconPixels * kIconPixels * 4));
  const float half = kIconPixels * 0.5f;
  for (int y = 0; y < kIconPixels; ++y)
    for (int x = 0; x < kIconPixels; ++x) {
      const glm::vec2 p(float(x) + 0.5f - half, float(y) + 0.5f - half);
      const float cover = std::clamp(0.5f - inside(p, half), 0.0f, 1.0f);
      std::uint8_t* px = &rgba[std::size_t((y * kIconPixels + x) * 4)];
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<std::uint8_t>(std::lround(cover * 255.0f));
    }
  return engine::Sprite::generated(std::move(name), kIconPixels, kIconPixels, std::move(rgba));
}

}  // namespace

const engine::Sprite& MinimapView::icon(MarkerKind kind) {
  // A diamond for the goal, a square for the vehicle, a target (ring and dot) for the planting
  // point: told apart by shape as well as colour.
  static const engine::Sprite goal = makeIcon("radarGoal", [](glm::vec2 p, float half) {
    return (std::abs(p.x) + std::abs(p.y) - half * 0.95f) * 0.7071f;
  });
  static const engine::Sprite vehicle = makeIcon("radarVehicle", [](glm::vec2 p, float half) {
    return std::max(std::abs(p.x), std::abs(p.y)) - half * 0.62f;
  });
  static const engine::Sprite point = makeIcon("radarPlantingPoint", [](glm::vec2 p, float half) {
    const float r = glm::length(p);
    const float ring = std::abs(r - half * 0.72f) - half * 0.16f;
    const float dot = r - half * 0.26f;
    return std::min(ring, dot);
  });
  static const engine::Sprite none;
  switch (kind) {
    case MarkerKind::Goal:
      return goal;
    case MarkerKind::Vehicle:
      return vehicle;
    case MarkerKind::PlantingPoint:
      return point;
    case MarkerKind::Player:
    case MarkerKind::Enemy:
    case MarkerKind::Objective:
      break;
  }
  return none;
}

void MinimapView::start() {
  using namespace engine::ui::layout;
  // The walls come first among the radar's children, so the markers are drawn over them.
  engine::GameObject& layer = group(gameObject(), "Walls", Anchor::Stretch, {0, 0}, {0, 0});
  wallLayer_ = engine::Ref<engine::GameObject>(&layer);
  growWalls(kInitialWallDots);
  grow(kInitialBlips);
}

void MinimapView::grow(std::size_t count) {
  using namespace engine::ui::layout;
  // The pool only gets bigger; counting from its current size keeps the image names unique.
  while (images_.size() < count) {
    engine::GameObject& blip = image(gameObject(), "Blip" + std::to_string(images_.size()),
                                     Anchor::Center, {0, 0}, glm::vec2(blipSize), glm::vec4(1.0f));
    blip.getComponent<engine::Image>()->setRaycastTarget(false);
    blip.setActive(false);
    images_.emplace_back(&blip);
  }
}

void MinimapView::growWalls(std::size_t count) {
  using namespace engine::ui::layout;
  engine::GameObject* layer = wallLayer_.get();
  if (!layer) return;
  while (wallDots_.size() < count) {
    engine::GameObject& dot = image(*layer, "Wall" + std::to_string(wallDots_.size()),
                                    Anchor::Center, {0, 0}, glm::vec2(wallDotSize), wallColour);
    dot.getComponent<engine::Image>()->setRaycastTarget(false);
    dot.setActive(false);
    wallDots_.emplace_back(&dot);
  }
}

void MinimapView::drawWalls(const Minimap& map) {
  map.walls(walls_);
  const float spacing = std::max(wallDotSpacing, 0.5f);
  std::size_t used = 0;
  for (const Minimap::WallLine& line : walls_) {
    const glm::vec2 d = line.b - line.a;
    const int steps = static_cast<int>(std::floor(glm::length(d) / spacing));
    const std::size_t wanted = used + std::size_t(steps) + 1;
    if (wanted > wallDots_.size()) growWalls(std::max(wanted, wallDots_.size() * 3 / 2));
    for (int i = 0; i <= steps && used < wallDots_.size(); ++i) {
      engine::GameObject* dot = wallDots_[used].get();
      if (!dot) continue;
      ++used;
      const float t = steps > 0 ? float(i) / float(steps) : 0.5f;
      if (!dot->activeSelf()) dot->setActive(true);
      // The wall layer fills the radar with its pivot at the centre, unturned and unscaled, so a
      // dot's local position is its offset from the radar's centre. Setting it directly spares
      // each of the many dots the two walks up the interface's tree that placing its rectangle
      // takes. (Should the layout place the rectangles again, the next frame lays the dots anew.)
      engine::Transform& at = dot->transform();
      const glm::vec2 p = line.a + d * t;
      at.setLocalPosition({p.x, p.y, at.localPosition().z});
    }
  }
  for (std::size_t i = used; i < wallDots_.size(); ++i)
    if (engine::GameObject* dot = wallDots_[i].get(); dot && dot->activeSelf())
      dot->setActive(false);
  wallDotsShown_ = static_cast<int>(used);
}

void MinimapView::lateUpdate() {
  const Minimap* map = getComponent<Minimap>();
  if (!map) return;
  drawWalls(*map);
  map->markers(blips_);
  if (blips_.size() > images_.size()) grow(blips_.size());
  shown_ = 0;
  for (std::size_t i = 0; i < images_.size(); ++i) {
    engine::GameObject* go = images_[i].get();
    if (!go) continue;
    if (i >= blips_.size()) {
      if (go->activeSelf()) go->setActive(false);
      continue;
    }
    const Minimap::Blip& b = blips_[i];
    if (!go->activeSelf()) go->setActive(true);
    ++shown_;
    const engine::Sprite& shape = icon(b.kind);
    if (auto* rt = go->getComponent<engine::RectTransform>()) {
      const float side = b.kind == MarkerKind::Player ? playerBlipSize
                         : shape                      ? objectiveBlipSize
                                                      : blipSize;
      if (rt->size() != glm::vec2(side)) rt->setSize(glm::vec2(side));
      rt->setAnchoredPosition(b.position);
    }
    if (auto* img = go->getComponent<engine::Image>()) {
      if (!(img->sprite() == shape)) img->setSprite(shape);
      glm::vec4 c = b.colour;
      // An objective keeps its full colour on the rim: it is where the player is to go.
      if (!b.inRange && !shape) c.a *= outOfRangeAlpha;
      img->setColor(c);
    }
  }
}

}  // namespace minimap
