/*
 * Creates the object that runs a level's mission, hands it the scene's HUD parts, and offers the
 * zones and countdown that attach to it. buildObjective has to run first, because the zones bind
 * to the MissionAI it returns and the level builder puts the countdown on the object it returns. A
 * level file without an enemy count or a countdown gets no such component.
 */
#include "content/play/objective_builder.h"

#include "content/gameplay_scene.h"
#include "content/level_file.h"
#include "content/play/shapes.h"
#include "game/play/enemy_left.h"
#include "game/play/mission_ai.h"
#include "game/play/objective_trigger.h"
#include "game/play/timers.h"

namespace content {

Objective buildObjective(const GamePlayScene& scene, const LevelContext& level) {
  const LevelFile& file = *level.file;
  engine::GameObject& objectives = engine::GameObject::create("Objectives", level.root);
  auto& mission = objectives.addComponent<game::MissionAI>();
  mission.mission = file.mission;
  mission.btnWeapon = scene.btnWeapon;
  mission.moveJoystick = scene.moveJoystick;
  mission.txtTimer = scene.txtTimer;
  mission.pnBlood = scene.pnBlood;
  Objective made{&objectives, &mission, nullptr};
  if (file.enemyCount) {
    auto& counter = objectives.addComponent<game::EnemyLeft>();
    counter.enterTotalEnimes = *file.enemyCount;
    counter.finalEnemyShowText = scene.enemyCounter;
    made.enemyLeft = &counter;
  }
  return made;
}

engine::BoxCollider& addObjectiveZone(engine::GameObject& object, glm::vec3 size,
                                      game::MissionAI& mission) {
  auto& zone = addBox(object, size, true);
  object.addComponent<game::ObjectiveTrigger>().onReached.bind(mission, "MissionDone");
  return zone;
}

void buildCountdown(const PlayContext& play, const LevelContext& level, engine::GameObject& on) {
  if (!level.file->countdown) return;
  auto& timer = on.addComponent<game::Timers>();
  timer.timess = *level.file->countdown;
  // One countdown on screen, the one that ends the level first: the level's own when it is
  // shorter than the mission's clock (which then stays hidden), else the mission's.
  const int missionClock = game::missionInfo(level.file->mission).countdownSeconds;
  // An own countdown of 90 against a mission clock of 120 is the one shown; at 120 against 120 the
  // mission's is. A mission clock of zero or less counts as none. When the mission's clock wins,
  // the level's timer is still added, only without a display.
  const bool ownDecides = missionClock <= 0 || timer.timess < missionClock;
  timer.Timess = ownDecides ? play.countdown : nullptr;
  if (ownDecides && level.mission) level.mission->showsClock = false;
}

}  // namespace content
