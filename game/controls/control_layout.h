// What the editor and the play components of the control layout share: the object whose position
// is stored (editor) or set (play), the position last stored or applied, and the row of store keys
// of the control they stand for. The restore step lives here so that both families run the same.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/progress/keys.h"

namespace game {

// The size and opacity factors of every touch control as stored, held within their ranges.
float layoutScale();
float layoutOpacity();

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

  // Default (flag not exactly "true"): nothing changes and the object keeps the scene's place.
  // Customized: the three floats (0 for an absent one) go into ButtonPosition and become the
  // object's world position; a position off the screen is shown at the nearest place on it, and
  // one that is not a finite number leaves the object at the scene's place. Neither rewrites
  // the stored keys; each logs one line per control and scene. Before that the stored size and
  // opacity are applied to the object, and a control that stops being customized (the layout
  // reset) goes back to its anchored place.
  void restore();

  engine::Ref<engine::GameObject> object_;

 private:
  // The object's sizes and colours as the scene made them, which the stored factors scale; taken
  // at the first restore, again if the object field changes.
  struct Look {
    bool captured = false;
    engine::Ref<engine::GameObject> object;
    std::vector<std::pair<engine::Ref<engine::RectTransform>, glm::vec2>> rects;
    std::vector<std::pair<engine::Ref<engine::Graphic>, glm::vec4>> graphics;
    float scale = 1.0f, opacity = 1.0f;  // the factors last applied
  };
  void captureLook(engine::GameObject& o);
  void applyLook(engine::GameObject& o);

  // False when this control's bad stored position was already logged in this scene.
  bool firstWarning() const;
  // Puts a control whose stored position was applied back at its anchored place.
  void backToSceneDefault();

  const ControlKeys* keys_;
  Look look_;
  // The stored position was put on the object at the last restore.
  bool applied_ = false;
  bool warnedBadPosition_ = false;
};

}  // namespace game
