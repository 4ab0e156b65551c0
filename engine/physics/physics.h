// Static access to the running physics world: ray casts, overlap queries and gravity. Without a
// physics world installed, queries find nothing and gravity reads (0, -9.81, 0).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

// What a ray hit. The pointers are valid during the current call only: keep a Ref if needed.
struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

class Physics {
 public:
  // The nearest collider along the ray within maxDistance. `direction` need not be normalised.
  // A ray that starts inside a collider does not hit that collider.
  static bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& out,
                      bool ignoreTriggers = true, std::uint32_t layerMask = kAllLayers);
  // Every collider touching the sphere, each once, in no particular order. `out` is cleared
  // first and its capacity reused.
  static void overlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                            bool ignoreTriggers = true, std::uint32_t layerMask = kAllLayers);
  static glm::vec3 gravity();
  static void setGravity(glm::vec3 g);
};

}  // namespace engine
