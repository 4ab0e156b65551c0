/*
 * Asks the publisher for the input kind afresh on each pass, remembering nothing between frames,
 * and puts the matching wording on the text.
 */
#include "kits/touch/input_words.h"

#include "engine/core/engine.h"
#include "engine/ui/text.h"

namespace touch {

void InputWords::onEnable() {
  apply();
}

void InputWords::update() {
  apply();
}

void InputWords::apply() {
  engine::Text* t = text.get();
  if (!t) return;
  InputKind kind = InputKind::Touch;
  if (engine::Engine* e = engine::Engine::currentOrNull())
    if (const TouchAxes* axes = e->system<TouchAxes>()) kind = axes->inputKind();
  const std::string& want = words(kind);
  // Runs every frame, so setText is called only when the wording differs.
  if (t->text() != want) t->setText(want);
}

}  // namespace touch
