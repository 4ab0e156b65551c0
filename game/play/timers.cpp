#include "game/play/timers.h"

#include "game/play/game_manager.h"
#include "game/play/number_text.h"
#include "game/play/statistics.h"

namespace game {

namespace {
constexpr std::string_view kLooseTime = "LooseTime";
}

void Timers::methods(engine::MethodTable<Timers>& t) {
  t.add(std::string(kLooseTime), &Timers::LooseTime);
}

void Timers::start() {
  startRoutine(kLooseTime);
}

engine::Routine Timers::LooseTime() {
  for (;;) {
    co_await engine::WaitForSeconds{1.0f};
    --timess;
  }
}

void Timers::update() {
  // A level already won or lost keeps the time it ended with: the clock stops, the panels show
  // that time, and a won level is never lost to the clock afterwards.
  if (GameManager* gm = GameManager::instance.get(); gm && (gm->completed() || gm->over())) {
    stopRoutine(kLooseTime);
    return;
  }
  showNumber(Timess, timess);
  if (Statistics* board = Statistics::instance.get()) {
    showNumber(board->TimeLeft, timess);
    showNumber(board->TimeLeft1, timess);
    showNumber(board->TimeLeft2, timess);
  }
  if (timess < 0) {
    stopRoutine(kLooseTime);
    if (GameManager* gm = GameManager::instance.get()) gm->GameOver();
  }
}

}  // namespace game
