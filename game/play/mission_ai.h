// MissionAI: runs the played level's mission type (plain, timed, kill a number of soldiers, plant
// the bomb) and reports the outcome to the level controller. It sits under its level's root, so
// only the played level's objective runs.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "game/play/mission.h"

namespace engine {
class Collider;
class Text;
}  // namespace engine

namespace game {

class GameManager;

class MissionAI : public engine::Component {
  VM_COMPONENT(MissionAI)
 public:
  static void methods(engine::MethodTable<MissionAI>& t);

  // The distance from the planting point at which the explosion no longer kills the player.
  static constexpr float kBlastRadius = 8.0f;

  Mission mission = Mission::Mission1;
  engine::Ref<engine::GameObject> btnWeapon;
  engine::Ref<engine::Collider> carSpecialCollider;  // the vehicle of the timed vehicle mission
  engine::Ref<engine::Text> txtTimer;                // its parent is the countdown display
  // False when the level's own shorter countdown decides: the mission's clock still runs but
  // stays off the screen, so the one countdown shown is the one that ends the level.
  bool showsClock = true;
  engine::Ref<engine::GameObject> moveJoystick;
  engine::Ref<engine::GameObject> timeBomb;          // copied to the planting point
  engine::Ref<engine::GameObject> explosion;         // copied to the planting point
  engine::Ref<engine::GameObject> explosionObjects;  // root of the pieces the blast sets loose
  engine::Ref<engine::GameObject> pnBlood;
  // The bomb's fuse on screen while it burns; its parent is the fuse display, shown from the
  // planting until the blast or the end of the level.
  engine::Ref<engine::Text> txtFuse;

  void start() override;
  void update() override;
  void onDisable() override;

  // The objective was reached (a soldier's death, a trigger, the tutorial's last step).
  void MissionDone();
  // The countdown tick, called every second by name.
  void timeClock();
  engine::Routine assignCarSpecial();
  engine::Routine placingBomb();

  int enemiesToKillLeft() const { return enemiesToKill; }
  int timerSeconds() const { return timer; }
  bool bombSequenceBegun() const { return once; }
  // Seconds of scaled time until the planted bomb goes off; negative when none is burning.
  float fuseLeft() const;

 private:
  static GameManager* levelController();
  void showFuse(bool visible);

  int enemiesToKill = 0;
  int timer = 0;
  bool once = false;
  float fuseEndsAt_ = -1.0f;  // scaled time of the blast while the fuse burns
  int fuseShown_ = -1;        // the whole seconds on the fuse display
};

}  // namespace game
