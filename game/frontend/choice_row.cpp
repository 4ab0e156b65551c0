/*
 * Finds which option matches the value in force and repaints the row only when that option
 * changes. Choose writes the value, and show reads it back through value() and selectedIndex().
 */
#include "game/frontend/choice_row.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

int ChoiceRow::value() const {
  if (current) return current();
  return storeKey ? engine::Prefs::get(*storeKey) : -1;
}

int ChoiceRow::selectedIndex() const {
  const int v = value();
  // With duplicate values the first option wins.
  for (std::size_t i = 0; i < options.size(); ++i)
    if (options[i].value == v) return static_cast<int>(i);
  return -1;
}

void ChoiceRow::Choose(int v) {
  bool known = false;
  for (const Option& o : options) known = known || o.value == v;
  if (!known) return;
  if (storeKey) engine::Prefs::set(*storeKey, v);
  // Runs after the store, so the callback can read the new value, and before show, so the repaint
  // includes its effects.
  if (chosen) chosen(v);
  show();
}

void ChoiceRow::show() {
  const int selected = selectedIndex();
  // shown_ starts at -1, which also means no selection; without shownOnce_ such a row would never
  // get its plain look.
  if (shownOnce_ && selected == shown_) return;
  shownOnce_ = true;
  shown_ = selected;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const bool on = static_cast<int>(i) == selected;
    if (engine::Image* back = options[i].back.get())
      back->setColor(on ? selectedColour : plainColour);
    if (engine::Text* t = options[i].caption.get()) t->setColor(on ? selectedText : plainText);
    if (engine::GameObject* m = options[i].mark.get()) m->setActive(on);
  }
}

}  // namespace game
