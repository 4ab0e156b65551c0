// The difficulty row of both settings panels: a button steps easy -> normal -> hard -> easy,
// stored under "difficulty", and a text shows the one in force. A run started with
// `--difficulty` shows that run's until the row is pressed, which stores the next one and ends
// the run's own. The enemies take it when a level is next built.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Text;
}

namespace game {

class DifficultySetting final : public engine::Component {
  VM_COMPONENT(DifficultySetting)
 public:
  engine::Ref<engine::Text> display;

  static void methods(engine::MethodTable<DifficultySetting>& t) {
    t.add("DifficultyNext", &DifficultySetting::DifficultyNext);
  }

  void DifficultyNext();

  void awake() override { show(); }
  void update() override { show(); }

 private:
  void show();

  int shown_ = -1;
};

}  // namespace game
