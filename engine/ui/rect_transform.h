// The rectangle of a UI object in screen space, one unit per pixel, origin bottom-left.
//
// Anchors are normalized points in the parent's rectangle (the screen for a top-level object or a
// Canvas): one point (anchorMin == anchorMax) keeps a fixed size; two points stretch with the
// parent. The pivot is a normalized point of the object's own rectangle. anchoredPosition is the
// offset of the pivot from the anchor reference point (the anchor rectangle sampled at the pivot),
// and sizeDelta is the size minus the anchor rectangle's size (for a point anchor, the size).
//
// The object's Transform world position IS the pivot's pixel position (z kept). Every setter
// applies to the Transform at once, and to the children's anchored rectangles; code that sets a
// world position directly (a dragged control) keeps it until the next re-apply, which happens when
// the screen size changes (the UI event system re-applies every canvas top-down).
// Rotation and scale of UI transforms are not taken into account.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform final : public Component {
  VM_COMPONENT(RectTransform)
 public:
  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 anchoredPosition() const { return anchoredPosition_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  bool stretched() const { return anchorMin_ != anchorMax_; }

  // One anchor point (a fixed-size rectangle).
  void setAnchor(glm::vec2 point);
  void setAnchors(glm::vec2 min, glm::vec2 max);
  void setPivot(glm::vec2 pivot);
  void setAnchoredPosition(glm::vec2 position);
  void setSizeDelta(glm::vec2 delta);
  // Sets sizeDelta so that the rectangle has this size in the parent's current rectangle.
  void setSize(glm::vec2 size);
  // Everything at once, applied once.
  void set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
           glm::vec2 sizeDelta);

  // The rectangle's size as last applied.
  glm::vec2 size() const { return size_; }
  // The pixel rectangle around the current world position of the pivot.
  Rect screenRect() const;
  // The rectangle children are laid out in: this one's, or the screen when there is no
  // RectTransform on the parent.
  static Rect parentRect(const GameObject& object);

  // Re-applies this rectangle from its anchors, then every descendant's, top-down.
  void apply();
  // Re-applies every RectTransform at or below `root`, top-down.
  static void applyTree(GameObject& root);

 private:
  void applySelf();

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f};
  glm::vec2 size_{100.0f};
};

}  // namespace engine
