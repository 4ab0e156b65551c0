#include "game/play/mission_ai.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particles.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"
#include "game/play/tags.h"

namespace game {

namespace {

constexpr float kCountdownFirstTick = 2.0f;  // seconds after the scene start
constexpr float kCountdownPeriod = 1.0f;
constexpr float kCarSpecialDelay = 0.5f;
constexpr float kBombFuse = 15.0f;
constexpr float kBlastSettle = 4.0f;
constexpr float kPieceDrag = 1.0f;

void show(const engine::Ref<engine::GameObject>& object, bool visible) {
  if (engine::GameObject* o = object.get()) o->setActive(visible);
}

// Every object under `root` (root included) that is active in the hierarchy gets a rigid body
// with drag 1, so the pieces fall under physics but not like stones.
void looseActivePieces(engine::GameObject& root) {
  if (!root.activeInHierarchy()) return;
  engine::Rigidbody* body = root.getComponent<engine::Rigidbody>();
  if (!body) body = &root.addComponent<engine::Rigidbody>();
  body->drag = kPieceDrag;
  for (engine::GameObject* child : root.children()) looseActivePieces(*child);
}

}  // namespace

void MissionAI::methods(engine::MethodTable<MissionAI>& t) {
  t.add("MissionDone", &MissionAI::MissionDone);
  t.add("timeClock", &MissionAI::timeClock);
  t.add("assignCarSpecial", &MissionAI::assignCarSpecial);
  t.add("placingBomb", &MissionAI::placingBomb);
}

GameManager* MissionAI::levelController() {
  return engine::findObjectOfType<GameManager>();
}

void MissionAI::start() {
  const MissionInfo& rules = missionInfo(mission);
  if (!rules.armed) show(btnWeapon, false);
  if (rules.objective == Objective::KillSoldiers) {
    // Counted once: soldiers that become active later are not counted.
    enemiesToKill = static_cast<int>(engine::GameObject::countWithTag(kSoldierTag));
  }
  if (!rules.canMove) show(moveJoystick, false);
  if (rules.countdownSeconds > 0) {
    if (engine::Text* text = txtTimer.get())
      if (engine::GameObject* display = text->gameObject().parent()) display->setActive(showsClock);
    timer = rules.countdownSeconds;
    // Cancelled by the first tick after the level has ended.
    invokeRepeating("timeClock", kCountdownFirstTick, kCountdownPeriod);
  }
  if (rules.objective == Objective::ReachVehicle) startRoutine("assignCarSpecial");
}

float MissionAI::fuseLeft() const {
  if (fuseEndsAt_ < 0.0f) return -1.0f;
  return std::max(fuseEndsAt_ - engine::Time::time(), 0.0f);
}

void MissionAI::showFuse(bool visible) {
  if (engine::Text* text = txtFuse.get())
    if (engine::GameObject* display = text->gameObject().parent()) display->setActive(visible);
}

void MissionAI::update() {
  if (fuseEndsAt_ < 0.0f) return;
  const int seconds = static_cast<int>(std::ceil(fuseLeft()));
  if (seconds == fuseShown_) return;
  fuseShown_ = seconds;
  // The fuse leaves the screen with the level: a lost or won level shows no bomb still ticking.
  if (GameManager* gm = levelController(); gm && (gm->completed() || gm->over())) {
    fuseEndsAt_ = -1.0f;
    showFuse(false);
    return;
  }
  if (engine::Text* text = txtFuse.get()) text->setText("BOMB " + std::to_string(seconds));
}

void MissionAI::onDisable() {
  // The sequence ends with the level's objective switched off: so does its fuse on screen.
  if (fuseEndsAt_ < 0.0f) return;
  fuseEndsAt_ = -1.0f;
  showFuse(false);
}

void MissionAI::MissionDone() {
  switch (missionInfo(mission).objective) {
    case Objective::Report:
      if (GameManager* gm = levelController()) gm->LevelComplete();
      break;
    case Objective::ReachVehicle:
      if (GameManager* gm = levelController()) gm->LevelComplete();
      engine::Log::info("Mission DOne");
      break;
    case Objective::KillSoldiers:
      --enemiesToKill;
      if (enemiesToKill <= 0) {
        if (GameManager* gm = levelController()) gm->LevelComplete();
        engine::Log::info("Mission DOne");
      }
      break;
    case Objective::PlantBomb:
      startRoutine("placingBomb");
      break;
  }
}

void MissionAI::timeClock() {
  // The clock stops when the level ends: a won level keeps the seconds it was won with and is
  // never lost to the clock afterwards.
  if (GameManager* gm = levelController(); gm && (gm->completed() || gm->over())) {
    cancelInvoke("timeClock");
    return;
  }
  --timer;
  if (engine::Text* text = txtTimer.get()) text->setText(std::to_string(timer));
  if (timer <= 0)
    if (GameManager* gm = levelController()) gm->GameOver();
}

engine::Routine MissionAI::assignCarSpecial() {
  co_await engine::WaitForSeconds{kCarSpecialDelay};
  engine::Log::info("car special assigning");
  // "Action" has no receiver among the game's components; the vehicle may carry one.
  if (engine::Collider* car = carSpecialCollider.get()) car->gameObject().sendMessage("Action");
}

engine::Routine MissionAI::placingBomb() {
  if (once) co_return;
  once = true;

  // The carried bomb and the planting point must both be there: without either one the sequence
  // cannot finish, and the level can then only be lost.
  engine::GameObject* carried = engine::GameObject::find(kTimeBombName);
  if (!carried) co_return;
  carried->setActive(false);
  engine::GameObject* found = engine::GameObject::find(kBombPlacingPositionName);
  if (!found) co_return;
  const glm::vec3 at = found->transform().position();
  const glm::quat facing = found->transform().rotation();
  if (engine::GameObject* bomb = timeBomb.get())
    engine::instantiate(*bomb, at, facing).transform().setLocalScale(glm::vec3(1.0f));
  fuseEndsAt_ = engine::Time::time() + kBombFuse;
  fuseShown_ = -1;
  showFuse(true);
  update();

  co_await engine::WaitForSeconds{kBombFuse};

  fuseEndsAt_ = -1.0f;
  showFuse(false);

  // The template goes; the copy at the planting point stays.
  if (engine::GameObject* bomb = timeBomb.get()) engine::destroyImmediate(*bomb);
  if (engine::GameObject* blast = explosion.get()) engine::instantiate(*blast, at, facing);
  engine::Particles::instance().explosion(at, 4.0f);
  engine::Particles::instance().smoke(at, 2.5f, 6.0f);
  if (engine::GameObject* pieces = explosionObjects.get()) looseActivePieces(*pieces);

  co_await engine::WaitForSeconds{kBlastSettle};

  engine::GameObject* player = engine::GameObject::findWithTag(kPlayerTag);
  if (!player) co_return;
  const float distance = glm::distance(player->transform().position(), at);
  GameManager* gm = levelController();
  if (distance < kBlastRadius) {
    show(pnBlood, true);
    if (gm) gm->GameOver();
  } else if (gm) {
    gm->LevelComplete();
  }
}

}  // namespace game
