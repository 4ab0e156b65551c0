// The switched-on components of one class, for passes that want only those (the renderer's
// meshes, the cameras, the light) instead of walking every component of the scene. A component
// joins in its onEnable and leaves in its onDisable; leaving moves the last entry into the gap, so
// hiding thousands at once (a large subtree) stays linear. The order is not the creation order.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// T keeps its place in a member `std::size_t activeSlot_` that ActiveList<T> may touch.
template <class T>
class ActiveList {
 public:
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

  void add(T& c) {
    if (c.activeSlot_ < refs_.size() && refs_[c.activeSlot_].get() == &c) return;
    c.activeSlot_ = refs_.size();
    refs_.emplace_back(&c);
  }
  void remove(T& c) {
    const std::size_t i = c.activeSlot_;
    c.activeSlot_ = kNoSlot;
    if (i < refs_.size() && refs_[i].get() == &c) eraseAt(i);
  }
  // Calls f(T&) for each member. Entries whose component is gone without leaving (an engine torn
  // down around it) resolve to nothing and are dropped.
  template <class F>
  void forEach(F&& f) {
    for (std::size_t i = 0; i < refs_.size();) {
      if (T* c = refs_[i].get()) {
        f(*c);
        ++i;
      } else {
        eraseAt(i);
      }
    }
  }
  std::size_t size() const { return refs_.size(); }

 private:
  // The last entry moves into the gap.
  void eraseAt(std::size_t i) {
    refs_[i] = refs_.back();
    refs_.pop_back();
    if (i < refs_.size())
      if (T* moved = refs_[i].get()) moved->activeSlot_ = i;
  }

  std::vector<Ref<T>> refs_;
};

}  // namespace engine
