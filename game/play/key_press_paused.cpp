#include "game/play/key_press_paused.h"

#include <array>
#include <utility>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/play/game_manager.h"

namespace game {

void KeyPressPaused::update() {
  // While the pause panel is up the game behind it stays paused: only Resume starts it again.
  if (const GameManager* gm = GameManager::instance.get(); gm && gm->paused()) return;
  // In this order: the earlier key wins when several went down in the same frame.
  const std::array<std::pair<engine::KeyCode, float>, 4> keys{{
      {motionSlow0, 0.0f},
      {motionSlow1, 0.05f},
      {motionMedium, 0.3f},
      {motionFast, 1.0f},
  }};
  for (const auto& [key, scale] : keys) {
    if (engine::Input::getKeyDown(key)) {
      engine::Time::setTimeScale(scale);
      return;
    }
  }
}

}  // namespace game
