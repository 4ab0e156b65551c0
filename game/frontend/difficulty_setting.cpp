/*
 * Cycles the difficulty on a press and keeps its label in step with the one in force.
 */
#include "game/frontend/difficulty_setting.h"

#include <string>

#include "engine/store/prefs.h"
#include "engine/ui/text.h"
#include "game/play/enemy_tuning.h"
#include "game/progress/keys.h"

namespace game {

void DifficultySetting::DifficultyNext() {
  // Taken before the run's own difficulty is cleared, so the step starts from the one shown; 2
  // wraps to 0.
  const int next = (static_cast<int>(currentDifficulty()) + 1) % 3;
  setRunDifficulty(std::nullopt);
  engine::Prefs::set(kDifficulty, next);
  show();
}

void DifficultySetting::show() {
  const Difficulty d = currentDifficulty();
  engine::Text* t = display.get();
  if (!t || static_cast<int>(d) == shown_) return;
  shown_ = static_cast<int>(d);
  std::string name(difficultyName(d));
  // Valid only for names made of the letters a to z.
  for (char& c : name) c = static_cast<char>(c - 'a' + 'A');
  t->setText(name);
}

}  // namespace game
