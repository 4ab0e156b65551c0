// The small shapes the play scene's builders share: an object placed in the world, a mesh, a box
// collider standing on the floor, and a solid prop that looks like its collider.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"

namespace content {

inline engine::GameObject& place(engine::GameObject& parent, std::string name, glm::vec3 position) {
  engine::GameObject& o = engine::GameObject::create(std::move(name), &parent);
  o.transform().setPosition(position);
  return o;
}

inline void addMesh(engine::GameObject& object, engine::Primitive mesh, glm::vec3 size,
                    glm::vec3 offset, glm::vec4 colour) {
  auto& r = object.addComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.size = size;
  r.offset = offset;
  r.color = colour;
}

// A box of `size` standing on the object's floor point; a trigger or a solid.
inline engine::BoxCollider& addBox(engine::GameObject& object, glm::vec3 size, bool trigger) {
  auto& box = object.addComponent<engine::BoxCollider>();
  box.size = size;
  box.center = {0.0f, size.y * 0.5f, 0.0f};
  box.isTrigger = trigger;
  return box;
}

// A solid object standing on the floor that looks like its collider.
inline void solidProp(engine::GameObject& object, glm::vec3 size, glm::vec4 colour) {
  addBox(object, size, false);
  addMesh(object, engine::Primitive::Box, size, {0.0f, size.y * 0.5f, 0.0f}, colour);
}

}  // namespace content
