// A multicast event of a simulated network (the AdMob objects' OnAdLoaded and the like): any
// number of subscribers, called in subscription order.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace adsim {

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  // Returns an id for disconnect().
  int connect(Slot slot) {
    slots_.push_back({++lastId_, std::move(slot)});
    return lastId_;
  }
  void disconnect(int id) {
    std::erase_if(slots_, [id](const Entry& e) { return e.id == id; });
  }
  // Calls every subscriber. Iterates over a copy, so a subscriber may connect or disconnect.
  void emit(Args... args) const {
    const std::vector<Entry> copy = slots_;
    for (const Entry& e : copy) e.slot(args...);
  }
  std::size_t size() const { return slots_.size(); }

 private:
  struct Entry {
    int id;
    Slot slot;
  };
  std::vector<Entry> slots_;
  int lastId_ = 0;
};

}  // namespace adsim
