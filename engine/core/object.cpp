/*
 * Keeps the slot table that turns handles into objects. Constructing an Object takes a reserved or
 * free slot and copies its generation into the id; destroying it raises the generation and frees
 * the slot, so old handles stop matching. Object::resolve reads a mirror of the table, which has
 * to be refreshed whenever the table grows.
 */
#include "engine/core/object.h"

#include <utility>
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

namespace {
std::uint32_t takeSlot(ObjectRegistry& r) {
  if (!r.freeList.empty()) {
    const std::uint32_t index = r.freeList.back();
    r.freeList.pop_back();
    return index;
  }
  const auto index = static_cast<std::uint32_t>(r.slots.size());
  r.slots.push_back({});
  // push_back may have moved the slots, and resolve would go on reading the old memory.
  r.publish();
  return index;
}

void giveBack(ObjectRegistry& r, std::uint32_t index) {
  ObjectRegistry::Slot& s = r.slots[index];
  s.object = nullptr;
  // Slot 5 freed at generation 1 moves to 2, so handle {5, 1} stays empty even after reuse.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  r.freeList.push_back(index);
}
}  // namespace

Object::Object() {
  ObjectRegistry& r = registry();
  std::uint32_t index;
  if (constructAs_) {
    // Cleared as it is read, so just one object takes the reserved slot.
    index = std::exchange(constructAs_, ObjectId{}).index;  // reserved by reserveId
  } else {
    index = takeSlot(r);
  }
  r.slots[index].object = this;
  id_ = {index, r.slots[index].generation};
  ++r.live;
}

ObjectId Object::reserveId() {
  ObjectRegistry& r = registry();
  const std::uint32_t index = takeSlot(r);
  return {index, r.slots[index].generation};
}

void Object::releaseReserved(ObjectId reserved) {
  ObjectRegistry& r = registry();
  if (constructAs_ == reserved) constructAs_ = {};
  if (!reserved || r.slots[reserved.index].object) return;  // made after all
  // The object was made and destroyed already; giving the slot back again would list it twice in
  // freeList.
  if (r.slots[reserved.index].generation != reserved.generation) return;
  giveBack(r, reserved.index);
}

Object::~Object() {
  ObjectRegistry& r = registry();
  Slot& s = r.slots[id_.index];
  assert(s.object == this && "object registry corrupted: slot does not hold this object");
  (void)s;
  giveBack(r, id_.index);
  --r.live;
}

std::size_t Object::liveCount() {
  return registry().live;
}

}  // namespace engine
