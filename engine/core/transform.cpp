/*
 * Derives world position, rotation and scale from the local values, which are the only ones
 * stored. Getters climb the parent chain recursively on each call, so their cost grows with depth
 * and a moved parent shows at once. World setters go the other way, converting through the
 * parent's inverse before they store. A root has no parent, and its local values are its world
 * values.
 */
#include "engine/core/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

glm::quat Transform::fromEuler(glm::vec3 d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor applies first. Example: (0, 90, 0) turns forward +Z to +X.
  return qy * qx * qz;
}

glm::vec3 Transform::toEuler(glm::quat q) {
  // Inverse of fromEuler (R = Ry * Rx * Rz); results in [0, 360).
  q = glm::normalize(q);
  const glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]; for R = Ry Rx Rz: R[1][2] (row 2, col 1) = -sin(x).
  float sx = -m[2][1];
  // Rounding can push the sine slightly past 1, where asin returns not-a-number.
  sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = 90 or -90 degrees, y and z turn about the same axis and cannot be told apart, so z
    // is set to 0 and y takes the whole turn: (90, 30, 10) comes back as about (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    // fmod keeps the sign, so -90 becomes 270. Values just under 360, such as -0.0001 wrapped,
    // snap to 0 to hide rounding noise.
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 359.9995f) w = 0.0f;
    return w;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

// May differ from the angles that were set, since x comes from asin: (120, 0, 0) reads back as
// (60, 180, 180), the same rotation.
glm::vec3 Transform::localEulerAngles() const {
  return toEuler(localRotation_);
}
void Transform::setLocalEulerAngles(glm::vec3 d) {
  localRotation_ = fromEuler(d);
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(glm::vec3 world) {
  const Transform* p = parent();
  localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(glm::quat world) {
  const Transform* p = parent();
  localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const {
  return toEuler(rotation());
}
void Transform::setEulerAngles(glm::vec3 d) {
  setRotation(fromEuler(d));
}

glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::rotate(glm::vec3 axis, float degrees, Space space) {
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // Normalizing stops rounding drift from building up over many calls.
    localRotation_ = glm::normalize(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}

void Transform::rotate(glm::vec3 eulerDegrees, Space space) {
  const glm::quat q = fromEuler(eulerDegrees);
  if (space == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}

void Transform::translate(glm::vec3 delta, Space space) {
  // A Self delta is rotated but not scaled, so its length is in world units.
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
  glm::vec3 dir = target - position();
  // Within a millionth of a unit there is no usable direction, so the rotation stays as it was.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  // quatLookAtLH looks along +Z, our forward.
  setRotation(glm::quatLookAtLH(dir, worldUp));
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
  const glm::vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
  const Transform* par = parent();
  return par ? par->transformPoint(p) : p;
}

// Undoes the outermost parent first, then each level down to this one. With a parent at (10, 0, 0)
// and scale 2, world (12, 0, 0) becomes (1, 0, 0) in the parent's space.
glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
  const Transform* par = parent();
  const glm::vec3 inParent = par ? par->inverseTransformPoint(world) : world;
  glm::vec3 p = glm::inverse(localRotation_) * (inParent - localPosition_);
  // A zero scale flattens its axis and has no inverse; 0 is returned there instead of infinity or
  // not-a-number.
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

}  // namespace engine
