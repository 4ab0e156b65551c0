// The buttons beside the previews of a customization panel: back to the default layout, the layout
// mirrored for the left hand, the layout as it was when the panel opened; and the text of the size
// and opacity of all controls, which the panel's two sliders set (the step handlers stay for the
// automation). Everything it changes goes to the preference store at once, as a drag does; the
// previews and the real controls pick it up at their next restore.
#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/core/object.h"
#include "engine/ui/rect.h"
#include "game/controls/control_layout.h"
#include "game/progress/keys.h"

namespace engine {
class Text;
}

namespace game {

class ControlDrag;

// Where a control with rectangle `mine` goes so that it lies inside `safe` and overlaps none of
// `others`: `mine` itself when it already does, else the nearest such place (by its pivot's travel)
// found on an 8-pixel grid, else `mine` held inside `safe`. Returns the rectangle's new minimum.
glm::vec2 freePlace(engine::Rect mine, const std::vector<engine::Rect>& others, engine::Rect safe);

class LayoutEditor final : public engine::Component {
  VM_COMPONENT(LayoutEditor)
 public:
  // The panel's eleven previews, in kControlKeys order.
  std::array<engine::Ref<engine::GameObject>, kControlKeys.size()> previews;
  // Show the stored size and opacity as percentages (none: not shown).
  engine::Ref<engine::Text> scaleText;
  engine::Ref<engine::Text> opacityText;
  // Steps of the size and opacity handlers.
  float scaleStep = 0.1f;
  float opacityStep = 0.1f;

  static void methods(engine::MethodTable<LayoutEditor>& t) {
    t.add("LayoutReset", &LayoutEditor::LayoutReset);
    t.add("LayoutMirror", &LayoutEditor::LayoutMirror);
    t.add("LayoutCancel", &LayoutEditor::LayoutCancel);
    t.add("LayoutScaleUp", &LayoutEditor::LayoutScaleUp);
    t.add("LayoutScaleDown", &LayoutEditor::LayoutScaleDown);
    t.add("LayoutOpacityUp", &LayoutEditor::LayoutOpacityUp);
    t.add("LayoutOpacityDown", &LayoutEditor::LayoutOpacityDown);
  }

  // Every control back to the scene's place: the eleven flags are cleared (they read "", as on a
  // fresh install); the coordinates stay but are not read while the flag is not "true".
  void LayoutReset();
  // Every control's rectangle mirrored about the screen's vertical middle, stored as a drag stores
  // it (flag "true" and the pivot's x, y, z).
  void LayoutMirror();
  // The 44 layout keys, the size and the opacity as they were when the panel was last opened.
  void LayoutCancel();
  void LayoutScaleUp();
  void LayoutScaleDown();
  void LayoutOpacityUp();
  void LayoutOpacityDown();

  // The panel opens: the layout is remembered for LayoutCancel.
  void onEnable() override;
  void update() override;

 private:
  struct StoredControl {
    std::string flag;
    float x = 0.0f, y = 0.0f, z = 0.0f;
  };
  struct Snapshot {
    bool taken = false;
    std::array<StoredControl, kControlKeys.size()> controls;
    float scale = kLayoutScale.absent, opacity = kLayoutOpacity.absent;
  };
  void setScale(float v);
  void setOpacity(float v);
  void showValues();

  Snapshot opened_;
  float shownScale_ = -1.0f, shownOpacity_ = -1.0f;
};

}  // namespace game
