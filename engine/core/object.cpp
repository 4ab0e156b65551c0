#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Main thread only, like everything that touches scene objects.
struct Registry {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is the null handle
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

Object::Object() {
  Registry& r = registry();
  std::uint32_t index;
  if (!r.freeList.empty()) {
    index = r.freeList.back();
    r.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.push_back({});
  }
  r.slots[index].object = this;
  id_ = {index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  Registry& r = registry();
  Slot& s = r.slots[id_.index];
  assert(s.object == this && "object registry corrupted: slot does not hold this object");
  s.object = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  r.freeList.push_back(id_.index);
  --r.live;
}

Object* Object::resolve(ObjectId id) {
  if (id.index == 0) return nullptr;
  const Registry& r = registry();
  if (id.index >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::liveCount() { return registry().live; }

}  // namespace engine
