/*
 * Mirrors the minimap's blips onto a pool of child images. Every late update refills the blip
 * list, enlarges the pool if it is too small, and pairs image i with blip i. An image therefore
 * belongs to no particular marker, and its size, position and colour are all set again each frame.
 */
#include "kits/minimap/minimap_view.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace minimap {

namespace {
// Enough for a busy level without making images mid-game.
constexpr std::size_t kInitialBlips = 32;
}  // namespace

void MinimapView::start() {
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

void MinimapView::lateUpdate() {
  const Minimap* map = getComponent<Minimap>();
  if (!map) return;
  map->markers(blips_);
  if (blips_.size() > images_.size()) grow(blips_.size());
  shown_ = 0;
  for (std::size_t i = 0; i < images_.size(); ++i) {
    engine::GameObject* go = images_[i].get();
    // An image destroyed elsewhere leaves an empty handle, whose blip is then not drawn or
    // counted.
    if (!go) continue;
    if (i >= blips_.size()) {
      if (go->activeSelf()) go->setActive(false);
      continue;
    }
    const Minimap::Blip& b = blips_[i];
    if (!go->activeSelf()) go->setActive(true);
    ++shown_;
    if (auto* rt = go->getComponent<engine::RectTransform>()) {
      const float side = b.kind == MarkerKind::Player ? playerBlipSize : blipSize;
      if (rt->size() != glm::vec2(side)) rt->setSize(glm::vec2(side));
      rt->setAnchoredPosition(b.position);
    }
    if (auto* img = go->getComponent<engine::Image>()) {
      glm::vec4 c = b.colour;
      // Multiplies the fade already in the colour: alpha 0.5 dimmed by 0.5 shows at 0.25.
      if (!b.inRange) c.a *= outOfRangeAlpha;
      img->setColor(c);
    }
  }
}

}  // namespace minimap
