/*
 * Maintains the shared list of enabled key maps: enabling appends a map, disabling removes it, and
 * both drop references that have become empty. The span handed out views that live list, so it
 * should not be kept across either.
 */
#include "kits/touch/key_map.h"

#include <algorithm>

#include "kits/touch/touch_axes.h"

namespace touch {
namespace {

std::vector<engine::Ref<KeyMap>>& registry() {
  static std::vector<engine::Ref<KeyMap>> maps;
  return maps;
}

}  // namespace

std::span<const engine::Ref<KeyMap>> KeyMap::enabledMaps() {
  return registry();
}

void KeyMap::onEnable() {
  auto& all = registry();
  std::erase_if(all, [](const engine::Ref<KeyMap>& m) { return !m; });
  all.push_back(engine::Ref<KeyMap>(this));
}

void KeyMap::onDisable() {
  std::erase_if(registry(), [this](const engine::Ref<KeyMap>& m) { return !m || m.get() == this; });
}

}  // namespace touch
