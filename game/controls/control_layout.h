// What the editor and the play components of the control layout share: the object whose position
// is stored (editor) or set (play), the position last stored or applied, and the row of store keys
// of the control they stand for. The restore step lives here so that both families run the same.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/progress/keys.h"

namespace game {

// The size and opacity factors of every touch control as stored, held within their ranges.
float layoutScale();
float layoutOpacity();

// The part of the screen a touch control may take: the whole screen less the strips a banner
// or the save notice takes along its top or bottom while it shows.
engine::Rect layoutSafeArea();
// Where a control's pivot goes so that its rectangle (of `size`, pivot at `pivot` of it) lies
// inside `safe`: `at` itself when it already does, else the nearest such place. A control larger
// than the safe area keeps its lower-left corner on the safe area's.
glm::vec2 keptInside(glm::vec2 at, glm::vec2 size, glm::vec2 pivot, const engine::Rect& safe);

class ControlLayout : public engine::Component {
 public:
  // x, y and z of the position last stored or applied (screen pixels, z usually 0).
  std::array<float, 3> ButtonPosition{};

  const ControlKeys& keys() const { return *keys_; }
  // The object field under a neutral name, for code that walks all eleven controls; each concrete
  // class also exposes it under the control's own field name (Fire, Zoom, ...).
  engine::Ref<engine::GameObject>& target() { return object_; }
  const engine::Ref<engine::GameObject>& target() const { return object_; }

 protected:
  explicit ControlLayout(const ControlKeys& keys) : keys_(&keys) {}
  ControlLayout(const ControlLayout&) = default;

  // Default (flag not exactly "true"): the object keeps the scene's place.
  // Customized: the three floats (0 for an absent one) go into ButtonPosition and become the
  // object's world position, unchanged whenever the whole control fits inside the safe area
  // there (layoutSafeArea: the screen less a showing banner's strip). A position where it does
  // not fit (another screen size, a larger size factor, a banner, an edited store) is shown at
  // the nearest place where it does and no other control covers it, and one that is not a
  // finite number at the scene's place;
  // neither rewrites the stored keys, and each logs one line per control and scene. A scene's
  // place that does not fit is held inside the same way. Before that the shown size and
  // opacity are applied to the object, and a control that stops being customized (the layout
  // reset) goes back to its anchored place. While its preview is being dragged a control is
  // shown where the drag puts it, and says nothing.
  void restore();

  // A drag of this control's preview is under way (set by ControlDrag).
  bool dragging_ = false;

  engine::Ref<engine::GameObject> object_;

 private:
  // The object's sizes and colours as the scene made them, which the stored factors scale; taken
  // at the first restore, again if the object field changes.
  struct Look {
    bool captured = false;
    engine::Ref<engine::GameObject> object;
    std::vector<std::pair<engine::Ref<engine::RectTransform>, glm::vec2>> rects;
    // The object's offset from its anchor as the scene made it (a default control's place grows
    // away from the anchor with the size, so the controls near one corner keep clear of each
    // other at any size); none when the object's rectangle stretches.
    std::optional<glm::vec2> anchored;
    std::vector<std::pair<engine::Ref<engine::Graphic>, glm::vec4>> graphics;
    // The captions' font sizes, which grow and shrink with the control.
    std::vector<std::pair<engine::Ref<engine::Text>, int>> texts;
    float scale = 1.0f, opacity = 1.0f;  // the factors last applied
  };
  void captureLook(engine::GameObject& o);
  void applyLook(engine::GameObject& o);

  // True the first time this control's bad stored position is to be logged in its scene (by it,
  // its preview or its real control), and never while a preview of it is being dragged (the
  // drag's own places are not bad values).
  bool firstWarning();
  // Puts a control whose stored position was applied back at its anchored place.
  void backToSceneDefault();
  // Moves the object so that all of it lies inside the safe area, and off the other controls
  // shown with it (a place moved on the screen must not end under another control, where no
  // finger reaches it); the place it was given and the place it is shown at, or nothing when it
  // already fits (or has no rectangle).
  struct Held {
    glm::vec2 from, to;
  };
  std::optional<Held> holdInside(engine::GameObject& o);
  // The rectangles of the other controls of this family (previews, or real controls) shown now.
  std::vector<engine::Rect> othersShown();
  // The other controls of this family, found once.
  const std::vector<engine::Ref<ControlLayout>>& family();
  // The size factor the controls are shown at: the stored one, unless it is above 100% and at it
  // the family's controls, each at the place it is given (stored, or the scene's), would overlap
  // or reach out of the safe area where at 100% they would not. Then it is the largest factor,
  // down to 100%, at which the family has no more of those faults than at 100% (a layout stored
  // on another screen may keep a control that no size brings inside; holdInside shows that one
  // elsewhere). The stored factor is left as it is; the first time, one line per family and
  // scene says so.
  float shownScale();
  // Where this control is to be at a size factor s: its pivot at anchor + offset * s (a stored
  // position is the anchor, with no offset; a default control grows away from the scene's anchor
  // point with its offset), its size `size` * s (44x44 at the least), its pivot point `pivot`.
  struct Placement {
    glm::vec2 anchor, offset, size, pivot;
  };
  std::optional<Placement> placement() const;
  // A preview of a customization panel (ControlDrag) rather than a real control.
  virtual bool isPreview() const { return false; }

  // What holdInside keeps between frames; a copy starts empty (it finds its own family).
  struct Shown {
    // The objects of the other controls of this family, found once: the scene builds them all
    // together, and walking every component each frame would cost more than the rest.
    bool familyFound = false;
    std::vector<engine::Ref<ControlLayout>> family;
    // The size factor last worked out and what it was worked out from (the stored factor, the
    // safe area, and each control's placement).
    bool scaleValid = false;
    float storedScale = 0.0f, fittedScale = 1.0f;
    std::uint64_t scaleFrame = 0;  // the frame it was worked out in
    engine::Rect scaleSafe;
    std::vector<glm::vec2> scaleInputs, scratch;
    // The last place found aside from the others, kept while nothing it depends on changes
    // (the search is too slow to run every frame).
    bool asideValid = false;
    engine::Rect held, safe;
    std::vector<engine::Rect> others;
    glm::vec2 asideMin{};

    Shown() = default;
    Shown(const Shown&) {}
    Shown& operator=(const Shown&) {
      familyFound = asideValid = scaleValid = false;
      family.clear();
      scaleInputs.clear();
      scratch.clear();
      others.clear();
      return *this;
    }
  };
  Shown shown_;

  const ControlKeys* keys_;
  Look look_;
  // The stored position was put on the object at the last restore.
  bool applied_ = false;
  bool warnedBadPosition_ = false;
  bool warnedScale_ = false;
};

}  // namespace game
