// What the editor and the play components of the control layout share: the object whose position
// is stored (editor) or set (play), the position last stored or applied, and the row of store keys
// of the control they stand for. The restore step lives here so that both families run the same.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/progress/keys.h"

namespace game {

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
  // the stored keys; each logs one line per control and scene.
  void restore();

  engine::Ref<engine::GameObject> object_;

 private:
  // False when this control's bad stored position was already logged in this scene.
  bool firstWarning() const;

  const ControlKeys* keys_;
  bool warnedBadPosition_ = false;
};

}  // namespace game
