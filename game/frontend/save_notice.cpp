/*
 * Turns trouble reported by the store into a timed banner, polling on each update and counting
 * down in left_.
 */
#include "game/frontend/save_notice.h"

#include "engine/core/time.h"
#include "engine/store/prefs.h"
#include "engine/ui/text.h"

namespace game {

void SaveNotice::update() {
  using Problem = engine::PreferenceStore::Problem;
  const Problem p = engine::Prefs::takeProblemToTell();
  engine::GameObject* banner = Banner.get();
  if (p != Problem::None) {
    if (engine::Text* t = Message.get())
      t->setText(p == Problem::NotRead ? kCannotRead : kCannotSave);
    if (banner) banner->setActive(true);
    // Restarts the full time: a new problem with 2 seconds left replaces the text and shows for 6.
    left_ = kShowSeconds;
    return;
  }
  if (left_ <= 0.0f) return;
  // Unscaled, so a paused game still takes the message away.
  left_ -= engine::Time::unscaledDeltaTime();
  if (left_ <= 0.0f && banner) banner->setActive(false);
}

}  // namespace game
