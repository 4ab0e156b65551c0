// The root of a UI tree: its rectangle is the screen, and its sortOrder puts its whole tree above
// canvases with a lower one (equal orders: the one enabled later is above). Only UI under an
// active top-level Canvas takes part in hit-testing; a Canvas inside another one is part of its
// parent's tree.
#pragma once

#include <span>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Canvas final : public Component {
  VM_COMPONENT(Canvas)
 public:
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) { sortOrder_ = order; }

  // Enabled canvases in the order they were enabled (stale handles possible; callers check).
  static std::span<const Ref<Canvas>> enabledCanvases();
  // True when no ancestor carries a Canvas.
  bool isRoot() const;

  void onEnable() override;
  void onDisable() override;

 private:
  int sortOrder_ = 0;
};

}  // namespace engine
