/*
 * Turns anchors, pivot, offset and size delta into a pixel size and a Transform position. Each
 * setter stores its values and calls apply(), which places this object and then walks down through
 * its children. Children read the result back through screenRect(), built from the live Transform
 * position and the cached size, so a parent has to be applied before them.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

void RectTransform::setAnchor(glm::vec2 point) {
  setAnchors(point, point);
}

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  apply();
}

void RectTransform::setPivot(glm::vec2 pivot) {
  pivot_ = pivot;
  apply();
}

void RectTransform::setAnchoredPosition(glm::vec2 position) {
  anchoredPosition_ = position;
  apply();
}

void RectTransform::setSizeDelta(glm::vec2 delta) {
  sizeDelta_ = delta;
  apply();
}

void RectTransform::setSize(glm::vec2 size) {
  const Rect parent = parentRect(gameObject());
  // With anchors at 0.25 and 0.75 in a parent 800 wide, a width of 300 stores 300 - 400 = -100.
  // Only this difference is kept, so the width follows later parent resizes.
  sizeDelta_ = size - parent.size * (anchorMax_ - anchorMin_);
  apply();
}

void RectTransform::set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                        glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  pivot_ = pivot;
  anchoredPosition_ = anchoredPosition;
  sizeDelta_ = sizeDelta;
  apply();
}

Rect RectTransform::screenRect() const {
  const glm::vec3 p = transform().position();
  return Rect{glm::vec2(p.x, p.y) - size_ * pivot_, size_};
}

Rect RectTransform::parentRect(const GameObject& object) {
  if (const GameObject* parent = object.parent())
    if (const RectTransform* rt = parent->getComponent<RectTransform>()) return rt->screenRect();
  const Engine* e = Engine::currentOrNull();
  // With an empty rectangle the anchors all fall on the origin and the size is just sizeDelta.
  if (!e) return Rect{};
  // The screen less the banner's and the notice's strips (all 0 while neither shows).
  const float bottom = static_cast<float>(e->stripsBottom());
  const float height = static_cast<float>(e->screenHeight() - e->stripsTop()) - bottom;
  return Rect{{0.0f, bottom},
              {static_cast<float>(e->screenWidth()), height > 1.0f ? height : 1.0f}};
}

void RectTransform::applySelf() {
  const Rect parent = parentRect(gameObject());
  const glm::vec2 anchorLo = parent.min + parent.size * anchorMin_;
  const glm::vec2 anchorHi = parent.min + parent.size * anchorMax_;
  size_ = (anchorHi - anchorLo) + sizeDelta_;
  // Anchors at 200 and 600 with pivot 0.5 and offset 10 put the pivot at 200 + 200 + 10 = 410.
  const glm::vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * pivot_ + anchoredPosition_;
  Transform& t = transform();
  t.setPosition({pivotAt.x, pivotAt.y, t.position().z});
}

void RectTransform::apply() {
  applySelf();
  for (GameObject* child : gameObject().children()) applyTree(*child);
}

void RectTransform::applyTree(GameObject& root) {
  if (RectTransform* rt = root.getComponent<RectTransform>()) {
    // apply() goes on to the children itself, so descending here too would lay them out twice.
    rt->apply();
    return;
  }
  // An object without a rectangle passes its parent's on to its children.
  for (GameObject* child : root.children()) applyTree(*child);
}

}  // namespace engine
