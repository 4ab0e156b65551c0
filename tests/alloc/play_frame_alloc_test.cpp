// Steady frames of the play scene's per-frame game work allocate nothing: armed death hooks
// refreshing the coin display from the store, the countdown feeding the board, prompts counting
// and hiding, an input watcher, the time-scale keys, spinning wheels and an idle rotator.
#include <gtest/gtest.h>

#include <memory>

#include "app/systems.h"
#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/store/prefs.h"
#include "engine/ui/text.h"
#include "game/play/camera_rotator.h"
#include "game/play/enemy_damage.h"
#include "game/play/key_press_paused.h"
#include "game/play/statistics.h"
#include "game/play/textscript.h"
#include "game/play/timers.h"
#include "game/play/wheel_mover.h"
#include "game/progress/keys.h"
#include "kits/touch/input_action.h"
#include "tests/alloc/alloc_counter.h"

namespace {

using engine::GameObject;
using engine::Text;

TEST(PlayFrameAllocations, ArmedHooksCountdownPromptsAndMoversAllocateNothing) {
  engine::RuntimeOptions options = app::gameRuntimeOptions();
  options.memoryStore = true;
  engine::Runtime rt(options);
  engine::Prefs::set(game::kScore, 123456);
  rt.engine().registerScene("Play", [] {
    auto& board = GameObject::create("Statistics").addComponent<game::Statistics>();
    for (auto* t : {&board.scores, &board.TimeLeft, &board.TimeLeft1, &board.TimeLeft2})
      *t = &GameObject::create("display").addComponent<Text>();
    auto& timer = GameObject::create("Timers").addComponent<game::Timers>();
    timer.Timess = &GameObject::create("Timess").addComponent<Text>();
    Text& coins = GameObject::create("textScore").addComponent<Text>();
    for (int i = 0; i < 30; ++i) {
      GameObject& enemy = GameObject::create("Enemy");
      auto& hook = enemy.addComponent<game::EnemyDamage>();
      hook.Enemy = &enemy;
      hook.textScore = &coins;
    }
    GameObject& counting = GameObject::create("Counting");
    auto& waits = counting.addComponent<game::textscript>();
    waits.txtimage = &counting;
    waits.timew8 = 1000.0f;
    GameObject& prompt = GameObject::create("Prompt");
    auto& hides = GameObject::create("Hider").addComponent<game::textscript>();
    hides.txtimage = &prompt;
    hides.timew8 = 0.0f;  // hides every frame
    auto& watch = GameObject::create("Watch").addComponent<touch::InputAction>();
    watch.axisNames = {"Horizontal", "Vertical"};
    watch.buttonName = "Fire";
    GameObject::create("Keys").addComponent<game::KeyPressPaused>();
    auto& wheel = GameObject::create("Wheel").addComponent<game::WheelMover>();
    wheel.X = wheel.Y = wheel.Z = true;
    GameObject::create("Showpiece").addComponent<game::CameraRotator>().speedRotator = 30.0f;
  });
  rt.engine().loadNow("Play");
  rt.engine().runFor(2.0);  // starts, the first countdown ticks, every text at its length

  alloc::AllocationScope scope;
  rt.engine().runFor(3.0);  // three more ticks of the countdown (at 2, 3 and 4 s)
  EXPECT_EQ(scope.count(), 0u);
  EXPECT_EQ(GameObject::find("Timess")->getComponent<Text>()->text(), "116");
}

}  // namespace
