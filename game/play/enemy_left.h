// EnemyLeft: the "eliminate every enemy" objective. Each frame it counts the active objects tagged
// "Flesh"; when none is left it completes the level and freezes game time. It also shows the kill
// counter, which enemy deaths lower and which does not decide the outcome.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace game {

class EnemyLeft : public engine::Component {
  VM_COMPONENT(EnemyLeft)
 public:
  int enterTotalEnimes = 0;  // the number the counter starts from
  int myenemiesleft = 0;     // the counter shown to the player
  engine::Ref<engine::Text> finalEnemyShowText;
  // The "Flesh" objects found this frame, and their number.
  std::vector<engine::Ref<engine::GameObject>> enemies;
  int enemiesLeft = 0;

  // Set when the object is created.
  static engine::Ref<EnemyLeft> instance;

  void awake() override;
  void start() override;
  void update() override;

 private:
  std::vector<engine::GameObject*> found_;  // scratch for the tag query, reused every frame
  std::string shown_;                       // the counter text, rebuilt in place
};

}  // namespace game
