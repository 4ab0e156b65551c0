// Position, rotation and scale of a scene object relative to its parent; world values derived.
// Conventions: Y up, local forward +Z, right +X, angles in degrees. Euler angles apply Z, then X,
// then Y (yaw last), so (0, yaw, 0) is a turn about world up.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(glm::vec3 p) { localPosition_ = p; }
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(glm::quat q) { localRotation_ = glm::normalize(q); }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(glm::vec3 s) { localScale_ = s; }
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 position() const;
  void setPosition(glm::vec3 world);
  glm::quat rotation() const;
  void setRotation(glm::quat world);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(glm::vec3 degrees);
  // World scale, ignoring any rotation between the parents (good enough for uniform scales).
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  void rotate(glm::vec3 axis, float degrees, Space space = Space::Self);
  // Rotates by Euler angles (Z, X, Y order) about the object's own axes.
  void rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
  void translate(glm::vec3 delta, Space space = Space::Self);
  void lookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0, 1, 0});

  glm::vec3 transformPoint(glm::vec3 local) const;
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;
  glm::vec3 transformDirection(glm::vec3 local) const { return rotation() * local; }
  glm::mat4 localToWorldMatrix() const;

  static glm::quat fromEuler(glm::vec3 degrees);
  static glm::vec3 toEuler(glm::quat q);

 private:
  GameObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace engine
