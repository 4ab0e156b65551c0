// A settings row of a few options side by side (music on/off, difficulty, graphics quality, invert
// look, aim assist, haptics): the option in force has the selected look, the others the plain
// one, checked every frame, so a change made anywhere (a tap, a stored value, a run's own
// difficulty) shows at once. The row stores a tapped option under its key through "Choose"; a row
// without a key (the menu music) only shows what its `current` reads, its buttons bound elsewhere.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/core/object.h"
#include "engine/store/prefs.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ChoiceRow final : public engine::Component {
  VM_COMPONENT(ChoiceRow)
 public:
  struct Option {
    int value = 0;
    engine::Ref<engine::Image> back;  // the option button's face
    engine::Ref<engine::Text> caption;
    engine::Ref<engine::GameObject> mark;  // shown only on the selected option
  };
  std::vector<Option> options;
  // Where a chosen value is stored (null: nothing is stored).
  const engine::PrefKey<int>* storeKey = nullptr;
  // The value in force; unset: the stored one. A value no option has selects none.
  std::function<int()> current;
  // Called after a value is stored (the renderer's quality, the run's own difficulty ended).
  std::function<void(int)> chosen;
  glm::vec4 plainColour{0.24f, 0.29f, 0.37f, 1.0f};
  glm::vec4 selectedColour{0.93f, 0.55f, 0.13f, 1.0f};
  glm::vec4 plainText{0.78f, 0.80f, 0.84f, 1.0f};
  glm::vec4 selectedText{1.0f, 1.0f, 1.0f, 1.0f};

  static void methods(engine::MethodTable<ChoiceRow>& t) { t.add("Choose", &ChoiceRow::Choose); }

  // The handler of an option's button: stores `value` (one of the options'; anything else is
  // refused) and shows it selected.
  void Choose(int value);
  // The value in force.
  int value() const;
  // The index of the option shown selected, or -1.
  int selectedIndex() const;

  void awake() override { show(); }
  void update() override { show(); }

 private:
  void show();

  int shown_ = -1;
  bool shownOnce_ = false;
};

}  // namespace game
