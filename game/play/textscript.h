// textscript: a prompt that goes away by itself. From the moment the component becomes active
// (the scene starts, or its object is shown again) it counts timew8 seconds of game time; then it
// hides the prompt and its panel, and keeps hiding them every frame while it stays active, so
// whatever shows the prompt again is undone within a frame. Sitting inside the panel, it stops
// when the panel is hidden and counts afresh when the panel is shown.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class textscript : public engine::Component {
  VM_COMPONENT(textscript)
 public:
  static void methods(engine::MethodTable<textscript>& t) { t.add("Textw8", &textscript::Textw8); }

  engine::Ref<engine::GameObject> txtimage;  // the prompt's picture or text
  float timew8 = 2.0f;                       // seconds the prompt stays up
  engine::Ref<engine::GameObject> parent;    // the panel that holds the prompt

  void onEnable() override;
  // Counts in update rather than in a routine: the hide may switch off this component's own
  // object, which must not happen from inside a routine of that object.
  void update() override;
  // The timed hide: the prompt, then its panel.
  void Textw8();

 private:
  double shownAt_ = 0.0;  // game time at which the count began
};

}  // namespace game
