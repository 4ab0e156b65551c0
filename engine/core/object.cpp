#include "engine/core/object.h"

#include <vector>

namespace engine {

// Main thread only, like everything that touches scene objects.
struct ObjectRegistry {
  using Slot = Object::Slot;
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is the null handle
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;
  void publish() {
    Object::slots_ = slots.data();
    Object::slotCount_ = static_cast<std::uint32_t>(slots.size());
  }
};

namespace {
ObjectRegistry& registry() {
  static ObjectRegistry r;
  return r;
}
}  // namespace

Object::Object() {
  ObjectRegistry& r = registry();
  std::uint32_t index;
  if (!r.freeList.empty()) {
    index = r.freeList.back();
    r.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.push_back({});
    r.publish();
  }
  r.slots[index].object = this;
  id_ = {index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  ObjectRegistry& r = registry();
  Slot& s = r.slots[id_.index];
  assert(s.object == this && "object registry corrupted: slot does not hold this object");
  s.object = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  r.freeList.push_back(id_.index);
  --r.live;
}

std::size_t Object::liveCount() { return registry().live; }

}  // namespace engine
