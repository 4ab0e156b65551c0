/*
 * Keeps the list of enabled canvases in enabling order; a canvas enabled again goes to the end, so
 * it lands above others of equal sortOrder.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {
namespace {

// Handles, so a canvas destroyed without onDisable (engine teardown) cannot dangle here.
std::vector<Ref<Canvas>>& registry() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}

}  // namespace

std::span<const Ref<Canvas>> Canvas::enabledCanvases() {
  return registry();
}

bool Canvas::isRoot() const {
  for (const GameObject* p = gameObject().parent(); p; p = p->parent())
    if (p->getComponent<Canvas>()) return false;
  return true;
}

void Canvas::onEnable() {
  auto& all = registry();
  std::erase_if(all, [](const Ref<Canvas>& c) { return !c; });
  all.push_back(Ref<Canvas>(this));
}

// Removing its own entry here keeps a canvas that is switched off and on from being listed twice.
void Canvas::onDisable() {
  auto& all = registry();
  std::erase_if(all, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

}  // namespace engine
